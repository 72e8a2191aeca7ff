#include "platform/file_storage.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

class FileStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = make_temp_dir("stackwell-storage");
    }
    void TearDown() override { fs::remove_all(folder_); }

    static std::string contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static IniDoc doc_with(const char* value) {
        IniDoc doc;
        doc.set_string("stars", "ammount", value);
        return doc;
    }

    fs::path folder_;
    Log log_;
};

TEST_F(FileStorageTest, WritesAndReadsFilesInAFolderItCreates) {
    FileStorage storage(folder_ / "data", log_);
    EXPECT_TRUE(fs::is_directory(folder_ / "data"));
    EXPECT_EQ(storage.read("tallyscore.ini").sections(), std::vector<std::string>{});

    ASSERT_TRUE(storage.write("tallyscore.ini", doc_with("OQ==")));
    ASSERT_TRUE(storage.write("tallyscore.ini", doc_with("MTA=")));
    EXPECT_EQ(contents(folder_ / "data" / "tallyscore.ini"), "[stars]\nammount=MTA=\n");
    EXPECT_EQ(storage.read("tallyscore.ini").get_string("stars", "ammount", "?"), "MTA=");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "data"), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
    EXPECT_TRUE(log_.take().empty());
}

TEST_F(FileStorageTest, ACrashBeforeTheRenameLeavesThePreviousFileWhole) {
    FileStorage storage(folder_, log_);
    ASSERT_TRUE(storage.write("tallyscore.ini", doc_with("OQ==")));
    const std::string before = contents(folder_ / "tallyscore.ini");

    storage.set_fault(FileStorage::Fault::crash_before_rename);
    EXPECT_FALSE(storage.write("tallyscore.ini", doc_with("MTA=")));
    EXPECT_EQ(contents(folder_ / "tallyscore.ini"), before);

    // The next run finds the old file, and its first save replaces the stale temporary one.
    FileStorage next_run(folder_, log_);
    EXPECT_EQ(next_run.read("tallyscore.ini").get_string("stars", "ammount", "?"), "OQ==");
    ASSERT_TRUE(next_run.write("tallyscore.ini", doc_with("MTE=")));
    EXPECT_EQ(contents(folder_ / "tallyscore.ini"), "[stars]\nammount=MTE=\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(FileStorageTest, AFailedWriteKeepsTheOldFileAndLogsOneLine) {
    FileStorage storage(folder_, log_);
    ASSERT_TRUE(storage.write("cu.ini", doc_with("OQ==")));
    const std::string before = contents(folder_ / "cu.ini");

    storage.set_fault(FileStorage::Fault::disk_full);
    EXPECT_FALSE(storage.write("cu.ini", doc_with("MTA=")));
    EXPECT_EQ(contents(folder_ / "cu.ini"), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
    EXPECT_EQ(log_.take().size(), 1u);

    storage.set_fault(FileStorage::Fault::none);
    EXPECT_FALSE(storage.write("../cu.ini", doc_with("MTA=")));  // only files of the folder
    EXPECT_EQ(log_.take().size(), 1u);
    EXPECT_TRUE(storage.write("cu.ini", doc_with("MTA=")));
}

TEST_F(FileStorageTest, AFolderThatCannotBeMadeFailsEveryWrite) {
    fs::create_directories(folder_);
    std::ofstream(folder_ / "taken") << "a file, not a folder";
    FileStorage storage(folder_ / "taken", log_);
    EXPECT_EQ(log_.take().size(), 1u);

    EXPECT_FALSE(storage.write("cu.ini", doc_with("OQ==")));
    EXPECT_EQ(log_.take().size(), 1u);
    EXPECT_FALSE(storage.read("cu.ini").has("stars", "ammount"));
}

}  // namespace
