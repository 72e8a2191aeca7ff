/*
 * Runs the file store and the folder lock against real files, then looks at the folder directly to
 * see what a save, a back-up or a start left there. Most tests set up a state on disk, build a
 * storage over it, since building one also makes the folder and clears old temporary files and
 * back-ups, and compare the bytes, names and log lines that follow. Failures come from an injected
 * fault, which stays set until it is cleared, or from a real obstacle such as a pipe, a link or
 * missing permissions. The later tests take the lock twice on one folder to tell one held
 * elsewhere from one that cannot be used.
 */
#include "platform/file_storage.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <fstream>
#include <sstream>
#include <thread>
#include <tuple>

#include "platform/recorders.hpp"
#include "support/small_disk.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own and an empty log. Taking the log's lines also empties it, so
// a count covers only what was logged since the last take.
class FileStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = make_temp_dir("stackwell-storage");
    }
    // Fails if a test leaves a folder inside that cannot be listed, so tests that take permissions
    // away give them back first.
    void TearDown() override { fs::remove_all(folder_); }

    // Reads past the storage, so a test sees the bytes on disk and not the storage's view of them.
    // A file that cannot be opened gives an empty string, the same as an empty file.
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

    // Counts files, folders and links directly inside, so a leftover temporary file shows as one
    // too many whatever its name.
    static std::size_t entries(const fs::path& folder) {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    fs::path folder_;
    Log log_;
};

TEST_F(FileStorageTest, WritesAndReadsFilesInAFolderItCreates) {
    FileStorage storage(folder_ / "data", log_);
    EXPECT_TRUE(fs::is_directory(folder_ / "data"));
    // A file that does not exist yet reads as a document with no sections, and the empty log at
    // the end shows that this is no failure.
    EXPECT_EQ(storage.read("tallyscore.ini").sections(), std::vector<std::string>{});

    ASSERT_TRUE(storage.write("tallyscore.ini", doc_with("OQ==")));
    // The second save must replace the first; the exact text below would show both if saves were
    // appended.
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

    // The write stops with the new text in the temporary file only, so the name the game reads
    // still leads to the old bytes.
    storage.set_fault(FileStorage::Fault::crash_before_rename);
    EXPECT_FALSE(storage.write("tallyscore.ini", doc_with("MTA=")));
    EXPECT_EQ(contents(folder_ / "tallyscore.ini"), before);

    // The next run finds the old file, and its first save replaces the stale temporary one.
    FileStorage next_run(folder_, log_);
    EXPECT_EQ(next_run.read("tallyscore.ini").get_string("stars", "ammount", "?"), "OQ==");
    ASSERT_TRUE(next_run.write("tallyscore.ini", doc_with("MTE=")));
    EXPECT_EQ(contents(folder_ / "tallyscore.ini"), "[stars]\nammount=MTE=\n");
    // One entry means the crashed run's temporary file is gone as well, not just passed over.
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

    // Cleared first, so that the refusal of the next name is due to its path and not to the disk.
    storage.set_fault(FileStorage::Fault::none);
    EXPECT_FALSE(storage.write("../cu.ini", doc_with("MTA=")));  // only files of the folder
    EXPECT_EQ(log_.take().size(), 1u);
    EXPECT_TRUE(storage.write("cu.ini", doc_with("MTA=")));
}

// A real full disk (a small tmpfs, or the double of one where it cannot be mounted): a
// best saved then fails whole, leaving the file as it was, and the player is told once;
// every later save is tried again, and lands once there is room.
TEST_F(FileStorageTest, AFullDiskFailsSavesWholeTellsThePlayerOnceAndTriesEverySave) {
    SmallDisk disk(256);
    // Both ways run the same checks: on the mounted disk the space really runs out, otherwise the
    // fault stands in for it.
    const fs::path folder = disk.mounted() ? disk.dir() / "data" : folder_;
    ServiceRecord record;
    RecordingDevice device(record);
    FileStorage storage(folder, log_);
    // The storage keeps a pointer to use at a later failure, so the device is declared before it
    // and outlives it.
    storage.tell_failures_to(&device);
    ASSERT_TRUE(storage.write("tallyscore.ini", doc_with("MTAwMA==")));
    const std::string before = contents(folder / "tallyscore.ini");
    // The disk fills only after one good save, so there is an old file for the failed ones to
    // spoil.
    if (disk.mounted()) disk.fill();
    else storage.set_fault(FileStorage::Fault::disk_full);
    // Two rounds of two saves make four failures: four log lines below, but a single message to
    // the player.
    for (const char* best : {"ODE5MjA=", "ODE5MjE="}) {  // 81920, 81921
        EXPECT_FALSE(storage.write("tallyscore.ini", doc_with(best)));
        EXPECT_FALSE(storage.write_text("game.json", best));
    }
    EXPECT_EQ(contents(folder / "tallyscore.ini"), before);
    // This file never had a good save, so a failed one must leave nothing at all, not an empty or
    // partial file.
    EXPECT_FALSE(fs::exists(folder / "game.json"));
    EXPECT_EQ(log_.take().size(), 4u) << "each failed save is logged";
    const nlohmann::json told = record.take()["messages"];
    ASSERT_EQ(told.size(), 1u) << told;
    EXPECT_NE(told[0]["text"].get<std::string>().find("cannot save your progress"), std::string::npos);
    // The same storage object goes on, which shows that earlier failures do not switch saving off.
    if (disk.mounted()) disk.free();
    else storage.set_fault(FileStorage::Fault::none);
    EXPECT_TRUE(storage.write("tallyscore.ini", doc_with("ODE5MjI=")));
    EXPECT_EQ(storage.read("tallyscore.ini").get_string("stars", "ammount", ""), "ODE5MjI=");
    for (const auto& e : fs::directory_iterator(folder))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "no temporary file is left";
}

TEST_F(FileStorageTest, AFolderThatCannotBeMadeFailsEveryWrite) {
    fs::create_directories(folder_);
    // A plain file in the folder's place stops even root, which missing permissions would not.
    std::ofstream(folder_ / "taken") << "a file, not a folder";
    FileStorage storage(folder_ / "taken", log_);
    // Takes the line logged at construction, so the next count belongs to the write alone.
    EXPECT_EQ(log_.take().size(), 1u);

    EXPECT_FALSE(storage.write("cu.ini", doc_with("OQ==")));
    EXPECT_EQ(log_.take().size(), 1u);
    EXPECT_FALSE(storage.read("cu.ini").has("stars", "ammount"));
}

TEST_F(FileStorageTest, CopiesSavingAtOnceNeverLeaveAHalfWrittenFile) {
    // Both write the whole record, as the start-up rewrite does; whichever lands last
    // wins, but the file always holds every key.
    IniDoc record;
    // With 200 keys, a file cut short or caught while being written shows as a lower count.
    for (int k = 0; k < 200; ++k) record.set_string("u", "k" + std::to_string(k), "MQ==");
    fs::create_directories(folder_);
    std::atomic<bool> done{false};
    std::atomic<int> damaged{0};
    std::thread reader([&] {
        while (!done) {
            // Only a file that could be opened counts: before the first save there is none.
            std::ifstream in(folder_ / "cu.ini", std::ios::binary);
            if (!in) continue;
            std::ostringstream bytes;
            bytes << in.rdbuf();
            // On POSIX systems a file already open stays whole when another is renamed over its
            // name, so each pass should see one complete save, old or new.
            if (IniDoc::parse(bytes.str()).keys("u").size() != 200) ++damaged;
        }
    });
    auto copy = [&] {
        // Each thread has its own log and storage, as separate running games would, so only the
        // files in the folder are contended for.
        Log log;
        FileStorage storage(folder_, log);
        for (int i = 0; i < 100; ++i) storage.write("cu.ini", IniDoc::parse(record.to_bytes()));
    };
    std::thread first(copy), second(copy), third(copy);
    first.join();
    second.join();
    third.join();
    // Set only once the writers have finished, so the reader watches through all 300 saves; its
    // join would not return without it.
    done = true;
    reader.join();
    EXPECT_EQ(damaged, 0);
    EXPECT_EQ(IniDoc::parse(contents(folder_ / "cu.ini")).keys("u").size(), 200u);
}

TEST_F(FileStorageTest, TheTemporaryFileNeverFollowsALink) {
    FileStorage storage(folder_, log_);
    std::ofstream(folder_ / "victim") << "keep me";
    // The link sits at a plain temporary name before the save. Opening that name for writing would
    // follow it and overwrite the victim.
    fs::create_symlink(folder_ / "victim", folder_ / "cu.ini.tmp");
    ASSERT_TRUE(storage.write("cu.ini", doc_with("OQ==")));
    EXPECT_EQ(contents(folder_ / "victim"), "keep me");
    EXPECT_EQ(contents(folder_ / "cu.ini"), "[stars]\nammount=OQ==\n");
}

TEST_F(FileStorageTest, ALinkedSaveFileIsSavedToTheFileItPointsTo) {
    fs::create_directories(folder_ / "data");
    fs::create_directories(folder_ / "synced");
    std::ofstream(folder_ / "synced" / "cu.ini") << "[stars]\nammount=OQ==\n";
    // A relative link is resolved from the folder that holds it, here data, and not from the
    // working directory.
    fs::create_symlink("../synced/cu.ini", folder_ / "data" / "cu.ini");
    FileStorage storage(folder_ / "data", log_);
    EXPECT_EQ(storage.read("cu.ini").get_string("stars", "ammount", "?"), "OQ==");
    ASSERT_TRUE(storage.write("cu.ini", doc_with("MTA=")));
    // Renaming a new file onto the link itself would turn it into a plain file and leave the
    // synced copy out of date.
    EXPECT_TRUE(fs::is_symlink(folder_ / "data" / "cu.ini"));
    EXPECT_EQ(contents(folder_ / "synced" / "cu.ini"), "[stars]\nammount=MTA=\n");
    EXPECT_EQ(entries(folder_ / "synced"), 1u) << "no temporary file is left beside the target";
}

TEST_F(FileStorageTest, AFileThatCannotBeReadIsPlayedOnDefaultsAndNeverWritten) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::function<bool(const fs::path&)> untouched;
    };
    // Opening a pipe for reading normally waits for a writer, so a pipe handled as a plain file
    // would hang the test instead of failing it. The folder has something inside, so one replaced
    // or emptied is noticed.
    const std::vector<Case> cases = {
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         [](const fs::path& p) { return fs::is_fifo(p); }},
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); },
         [](const fs::path& p) { return fs::is_directory(p / "inside"); }},
        {"no permission", [](const fs::path& p) {
             std::ofstream(p) << "[stars]\nammount=MTA=\n";
             fs::permissions(p, fs::perms::none);
         },
         [](const fs::path& p) { return fs::status(p).permissions() == fs::perms::none; }},
    };
    for (const Case& c : cases) {
        if (std::string(c.name) == "no permission" && ::geteuid() == 0) continue;  // root reads anything
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The obstacle is in place before the storage is built, as a game starting up would find
        // it.
        c.make(folder_ / "tallyscore.ini");
        FileStorage storage(folder_, log_);
        EXPECT_EQ(storage.read("tallyscore.ini").sections(), std::vector<std::string>{}) << c.name;
        EXPECT_FALSE(storage.write("tallyscore.ini", doc_with("OQ=="))) << c.name;
        EXPECT_FALSE(storage.back_up("tallyscore.ini")) << c.name;
        storage.read("tallyscore.ini");
        EXPECT_TRUE(c.untouched(folder_ / "tallyscore.ini")) << c.name;
        // Two reads, a write and a back-up all met the bad file, yet it is logged once.
        EXPECT_EQ(log_.take().size(), 1u) << c.name;
        EXPECT_TRUE(storage.write("cu.ini", doc_with("OQ=="))) << c.name << ": other files still save";
        // Has to follow the untouched check, which expects the permissions to be still missing in
        // the last case.
        fs::permissions(folder_ / "tallyscore.ini", fs::perms::owner_all);
    }
}

TEST_F(FileStorageTest, StaleTemporaryFilesGoWhenTheGameStartsAgain) {
    fs::create_directories(folder_);
    // The first three names are temporary files of saves and go. The last only has .tmp in its
    // middle and must stay.
    for (const char* name : {"cu.ini.tmp.Ab3xYz", "tallyscore.ini.tmp.000000", "cu.ini.tmp", "cu.ini", "notes.tmp.txt"})
        std::ofstream(folder_ / name) << "x";
    FileStorage storage(folder_, log_);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(folder_)) left.push_back(e.path().filename().string());
    // A directory is listed in no set order, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"cu.ini", "notes.tmp.txt"}));
}

TEST_F(FileStorageTest, ABackUpKeepsTheWholeFileByteForByte) {
    fs::create_directories(folder_);
    // The length of 20 is given because the text holds a zero byte: 12 characters of ini text, the
    // zero, the 6 of "binary" and the literal's closing zero. With 3 MiB more behind it, a copy
    // that stopped at a zero or was cut short would differ.
    std::string bytes = std::string("[u]\nb0=MQ==\n\0binary", 20) + std::string(3 << 20, 'z');
    std::ofstream(folder_ / "cu.ini", std::ios::binary) << bytes;
    FileStorage storage(folder_, log_);
    ASSERT_EQ(storage.back_up("cu.ini"), "cu.ini.bak");
    EXPECT_EQ(contents(folder_ / "cu.ini.bak"), bytes);
    EXPECT_EQ(storage.back_up("tallyscore.ini"), "") << "a missing file has nothing to keep";
    EXPECT_FALSE(fs::exists(folder_ / "tallyscore.ini.bak"));
    EXPECT_EQ(entries(folder_), 2u);
}

// Copies are numbered after the newest, never over one; a start keeps each file's five
// newest, and a run removes none that it made.
TEST_F(FileStorageTest, BackUpsNeverReplaceBackUpsAndAStartKeepsTheNewestFive) {
    fs::create_directories(folder_);
    // Six of these are copies of cu.ini, the bare .bak being the oldest, so one is over the limit
    // of five. Numbers count as numbers: 10 and 11 are newer than 4, though they sort before 2 as
    // text. The copy of game.json is counted apart.
    for (const char* name : {"cu.ini.bak", "cu.ini.bak.2", "cu.ini.bak.3", "cu.ini.bak.4", "cu.ini.bak.10",
                             "cu.ini.bak.11", "cu.ini.bak.x", "cu.ini.bak.01", "game.json.bak"})
        std::ofstream(folder_ / name) << name;
    std::ofstream(folder_ / "cu.ini") << "[u]\n";
    {
        FileStorage storage(folder_, log_);
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(folder_)) left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"cu.ini", "cu.ini.bak.01", "cu.ini.bak.10", "cu.ini.bak.11",
                                                  "cu.ini.bak.2", "cu.ini.bak.3", "cu.ini.bak.4", "cu.ini.bak.x",
                                                  "game.json.bak"}))
            << "the oldest went; names that are no copy of ours stay";
        // Numbering goes on from 11 and leaves the gap at 5 unfilled. Eight more copies make 13 in
        // this run, and none is removed until the next start.
        for (int n = 12; n < 20; ++n) {
            std::ofstream(folder_ / "cu.ini") << "[u]\nn=" << n << "\n";
            ASSERT_EQ(storage.back_up("cu.ini"), "cu.ini.bak." + std::to_string(n)) << "the name of the copy made";
            EXPECT_EQ(contents(folder_ / ("cu.ini.bak." + std::to_string(n))), "[u]\nn=" + std::to_string(n) + "\n");
        }
        EXPECT_TRUE(fs::exists(folder_ / "cu.ini.bak.2")) << "a run removes no copy";
    }
    // The second start keeps 15 to 19 of those 13 and removes the other eight.
    FileStorage again(folder_, log_);
    for (int n : {2, 3, 4, 10, 11, 12, 13, 14}) EXPECT_FALSE(fs::exists(folder_ / ("cu.ini.bak." + std::to_string(n)))) << n;
    for (int n = 15; n < 20; ++n) EXPECT_TRUE(fs::exists(folder_ / ("cu.ini.bak." + std::to_string(n)))) << n;
    EXPECT_TRUE(fs::exists(folder_ / "game.json.bak"));
}

TEST_F(FileStorageTest, OneCopyAtATimeHoldsTheFolder) {
    // Held by pointer so that it can be let go in the middle of the test.
    auto first = std::make_unique<FolderLock>(folder_ / "data");
    EXPECT_TRUE(first->held());
    EXPECT_TRUE(fs::is_directory(folder_ / "data"));
    // Both locks are in one process, so the lock has to conflict there too; POSIX fcntl record
    // locks, which belong to the process, would let the second one through.
    const FolderLock second(folder_ / "data");
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(second.busy());
    const FolderLock elsewhere(folder_ / "other");
    EXPECT_TRUE(elsewhere.held());
    first.reset();
    // Letting go is enough for the next lock to succeed; no file has to be cleared away first.
    EXPECT_TRUE(FolderLock(folder_ / "data").held());
}

// Nothing a stray file can be stands in for the lock.
TEST_F(FileStorageTest, TheFolderLockCannotBeSidestepped) {
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> strays = {
        {"a folder at stackwell.lock", [](const fs::path& d) { fs::create_directories(d / "stackwell.lock"); }},
        {"a link at stackwell.lock", [](const fs::path& d) { fs::create_symlink("/dev/null", d / "stackwell.lock"); }},
        {"a dangling link", [](const fs::path& d) { fs::create_symlink(d / "nowhere", d / "stackwell.lock"); }},
    };
    for (const auto& [what, make] : strays) {
        SCOPED_TRACE(what);
        const fs::path data = folder_ / "data";
        fs::create_directories(data);
        make(data);
        // The stray must neither keep the first lock out nor let a second one in beside it.
        const FolderLock first(data);
        EXPECT_TRUE(first.held()) << first.error();
        const FolderLock second(data);
        EXPECT_TRUE(second.busy());
        EXPECT_FALSE(second.held());
        fs::remove_all(data);
    }
}

// A folder the game cannot use is never held, whatever the reason, and says why; the
// start refuses it. Permissions bind only a player who is not root.
TEST_F(FileStorageTest, AFolderTheGameCannotUseIsNotHeld) {
    std::ofstream(folder_ / "a-file") << "x";
    // A permission of none means there is no folder to prepare, not a mode to set. The name of 300
    // characters is over the 255 bytes that common file systems allow.
    const std::vector<std::tuple<const char*, fs::path, fs::perms, const char*>> cases = {
        {"a file", folder_ / "a-file", fs::perms::none, "not a folder"},
        {"a path under a file", folder_ / "a-file" / "data", fs::perms::none, "cannot be made"},
        {"a name too long", folder_ / std::string(300, 'x'), fs::perms::none, "cannot be made"},
        {"no read permission", folder_ / "d1", fs::perms::owner_write | fs::perms::owner_exec, "cannot be opened"},
        {"read-only", folder_ / "d2", fs::perms::owner_read | fs::perms::owner_exec, "cannot be written"},
    };
    for (const auto& [what, folder, perms, why] : cases) {
        SCOPED_TRACE(what);
        if (perms != fs::perms::none) {
            if (::geteuid() == 0) continue;
            fs::create_directories(folder);
            fs::permissions(folder, perms);
        }
        const FolderLock lock(folder);
        EXPECT_FALSE(lock.held());
        // Busy is kept for a folder another holder has; here the error text carries the reason
        // instead.
        EXPECT_FALSE(lock.busy());
        EXPECT_NE(lock.error().find(why), std::string::npos) << lock.error();
        // Without this, the clean-up could not list the folder that lacks read permission.
        if (perms != fs::perms::none) fs::permissions(folder, fs::perms::owner_all);
    }
}

}  // namespace
