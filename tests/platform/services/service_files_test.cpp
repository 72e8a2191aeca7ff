// The services' files in the data folder keep the saves' rules: only a regular file is read
// or written, nothing waits on a named pipe, a write through a link lands in its target,
// and a file the game cannot read whole is kept aside before it is replaced.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "platform/services/json_lines_analytics.hpp"
#include "platform/services/json_notifications.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

class ServiceFiles : public ::testing::Test {
protected:
    void SetUp() override { dir = make_temp_dir("stackwell-service-files"); }
    void TearDown() override { fs::remove_all(dir); }
    static std::string contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Both services at work on `dir`, as a start of the game sets them to work.
    void use_both() {
        JsonLinesAnalytics analytics(dir / kAnalyticsFile, log);
        analytics.start("UA-1", false);
        analytics.event("Boards", "B1");
        JsonFileNotifications notifications(dir / kNotificationsFile, log);
        for (const auto& n : notifications.scheduled())
            if (n.data == "daily_reward") notifications.cancel(n.id);
        notifications.schedule(60, "Title", "Text", "daily_reward");
    }

    fs::path dir;
    Log log;
};

// Named pipes, folders and links where the files belong: nothing blocks, the stray file
// stays what it was, and a link's target receives what the game writes.
TEST_F(ServiceFiles, StrayFilesInTheirPlaceAreLeftAsTheyAreAndLinksAreFollowed) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::function<bool(const fs::path&)> still;
    };
    const Case cases[] = {
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         [](const fs::path& p) { return fs::is_fifo(p); }},
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); },
         [](const fs::path& p) { return fs::is_directory(p / "inside"); }},
    };
    for (const Case& c : cases)
        for (const char* name : {kAnalyticsFile, kNotificationsFile}) {
            SCOPED_TRACE(std::string(c.what) + " at " + name);
            fs::remove_all(dir);
            fs::create_directories(dir);
            c.make(dir / name);
            use_both();
            EXPECT_TRUE(c.still(dir / name));
            EXPECT_EQ(log.take().size(), 1u) << "one line for the file left alone";
        }

    fs::remove_all(dir);
    fs::create_directories(dir / "elsewhere");
    for (const char* name : {kAnalyticsFile, kNotificationsFile})
        fs::create_symlink(dir / "elsewhere" / name, dir / name);
    use_both();
    use_both();
    for (const char* name : {kAnalyticsFile, kNotificationsFile}) {
        EXPECT_TRUE(fs::is_symlink(dir / name)) << name;
        EXPECT_NE(contents(dir / "elsewhere" / name), "") << name;
    }
    EXPECT_EQ(JsonFileNotifications(dir / kNotificationsFile, log).scheduled().size(), 1u);
    EXPECT_TRUE(log.take().empty());
}

// A notifications file the game cannot read whole is kept as it was in
// notifications.json.bak (or after an earlier copy, .bak.1), with a log line for what could
// not be read and one that names the copy, before the new reminder replaces it.
TEST_F(ServiceFiles, ANotificationsFileThatCannotBeReadWholeIsKeptAside) {
    const std::string ours =
        R"({"next_id": 3, "scheduled": [{"id": 2, "title": "T", "text": "x", "data": "weekly", "fire_at": 9}]})";
    struct Case {
        const char* what;
        std::string text;
        std::size_t kept;  // the notifications of other senders still scheduled
    };
    const Case cases[] = {
        {"cut short", ours.substr(0, 40), 0},
        {"not JSON", "\x7f" "ELF", 0},
        {"someone else's JSON", R"({"my": "own notes"})", 0},
        {"nested 100000 deep", R"({"scheduled": )" + std::string(100000, '[') + std::string(100000, ']') + "}", 0},
        {"past the size cap", R"({"scheduled": [], "pad": ")" + std::string(2 << 20, 'x') + "\"}", 0},
        {"an entry that is not a notification", ours.substr(0, ours.size() - 2) + R"(, 7, {"id": "x"}]})", 1},
    };
    bool earlier = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / kNotificationsFile, std::ios::binary) << c.text;
        const std::string first = std::string(kNotificationsFile) + ".bak";
        if ((earlier = !earlier)) std::ofstream(dir / first) << "an earlier copy";
        const std::string copy = earlier ? first + ".1" : first;
        use_both();
        EXPECT_EQ(contents(dir / copy), c.text);
        if (earlier) {
            EXPECT_EQ(contents(dir / first), "an earlier copy");
        }
        const auto now = JsonFileNotifications(dir / kNotificationsFile, log).scheduled();
        EXPECT_EQ(now.size(), c.kept + 1) << "the new reminder, and what could be read";
        const std::vector<std::string> lines = log.take();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[1].find("kept as " + copy + " "), std::string::npos) << lines[1];
    }
}

// The reader's depth cap is 64 levels: a file of ours with a key nested to the cap is read,
// one level more and the file is refused whole.
TEST_F(ServiceFiles, ANotificationsFileIsReadTo64LevelsDeepAndRefusedPastThem) {
    for (const int levels : {64, 65}) {
        SCOPED_TRACE(levels);
        const int under_top = levels - 1;  // the file's own object is the first level
        std::ofstream(dir / kNotificationsFile, std::ios::binary | std::ios::trunc)
            << R"({"next_id": 3, "scheduled": [{"id": 2, "title": "T", "text": "x", "data": "weekly", "fire_at": 9}],)"
            << R"( "pad": )" << std::string(under_top, '[') << std::string(under_top, ']') << "}";
        const auto read = JsonFileNotifications(dir / kNotificationsFile, log).scheduled();
        const auto lines = log.take();
        if (levels == 64) {
            ASSERT_EQ(read.size(), 1u);
            EXPECT_EQ(read[0].data, "weekly");
            EXPECT_TRUE(lines.empty());
        } else {
            EXPECT_TRUE(read.empty());
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("nested deeper than 64 levels"), std::string::npos) << lines[0];
        }
    }
}

TEST_F(ServiceFiles, NotificationIdsThatRunOutStartAgainFromOne) {
    constexpr std::int64_t last = std::numeric_limits<std::int64_t>::max();
    for (const std::string& text :
         {R"({"next_id": )" + std::to_string(last) + R"(, "scheduled": []})",
          R"({"next_id": 5, "scheduled": [{"id": )" + std::to_string(last) +
              R"(, "title": "T", "text": "x", "data": "weekly", "fire_at": 9}]})"}) {
        SCOPED_TRACE(text);
        std::ofstream(dir / kNotificationsFile, std::ios::trunc) << text;
        JsonFileNotifications notifications(dir / kNotificationsFile, log);
        notifications.schedule(60, "A", "a", "daily_reward");
        notifications.schedule(60, "B", "b", "daily_reward");
        std::vector<std::int64_t> ids;
        for (const auto& n : notifications.scheduled()) ids.push_back(n.id);
        ASSERT_GE(ids.size(), 2u);
        EXPECT_TRUE(std::adjacent_find(ids.begin(), ids.end(), std::greater_equal<>()) == ids.end()) << "rising ids";
        EXPECT_GT(ids.front(), 0);
        EXPECT_LT(ids.back(), last);
        EXPECT_EQ(log.take().size(), 1u);
    }
}

}  // namespace
