// Brief fuzzers of the JSON that reaches the game from outside: "game.json", the game kept
// from quit to the next start; a push notification's payload; the notifications file; and
// the analytics file the game appends to. Damaged copies of real ones (bytes flipped, cut,
// repeated, nested deep; values swapped for huge, negative, fractional or foreign ones)
// never crash anything, and each is read as far as it can be and no further.
// STACKWELL_SOAK=1 runs them far longer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/services/json_lines_analytics.hpp"
#include "platform/services/json_notifications.hpp"
#include "registry/saved_game.hpp"
#include "support/services_fixture.hpp"
#include "support/temp_dir.hpp"

namespace {

bool soaking() {
    const char* soak = std::getenv("STACKWELL_SOAK");
    return soak && *soak && std::string(soak) != "0";
}

std::string sample_file() {
    SavedGame classic;
    classic.columns = {{{3, 2, 1}, {9}, {}, {1, 0}, {8}, {6, 5, 4, 3, 2, 1, 0}}};
    classic.score = 1234, classic.moves = 7, classic.moves2 = 3, classic.multi = 2;
    SavedGame timer = classic;
    timer.timermode = 1, timer.time = 9, timer.freeze = 120, timer.twozerofoureight = 2;
    timer.columns[4] = {10};  // a 2048 a Popper's collapse made: it stays in a timer game
    timer.achievements = {1, 1, 0, 0, 0, 0};
    return saved_games_to_json({classic, timer});
}

// Replaces one value somewhere in the tree with an odd one.
void swap_a_value(nlohmann::json& j, std::mt19937_64& rng) {
    static const nlohmann::json odd[] = {
        nullptr, true, -1, 0, 1, 7, 11, 16, 2147483648.0, -2147483649.0, 1e300, -1e300, 0.5, 9223372036854775807,
        nlohmann::json::number_unsigned_t{18446744073709551615u}, "", "1", "x", nlohmann::json::array(),
        nlohmann::json::object(), nlohmann::json::array({1, 2, 3, 4, 5, 6, 7, 8}),
    };
    nlohmann::json* at = &j;
    while ((at->is_object() || at->is_array()) && !at->empty() && rng() % 3 != 0) {
        auto it = at->begin();
        std::advance(it, static_cast<long>(rng() % at->size()));
        at = &*it;
    }
    *at = odd[rng() % std::size(odd)];
}

std::string mutate(const std::string& file, std::mt19937_64& rng) {
    std::string s = file;
    const int kind = static_cast<int>(rng() % 6);
    if (kind == 5) {  // arrays nested deep somewhere, closed or not
        const std::size_t depth = rng() % 4 == 0 ? 100000 : 1 + rng() % 100;
        const std::size_t at = rng() % (s.size() + 1);
        return s.substr(0, at) + std::string(depth, '[') + (rng() % 2 ? std::string(depth, ']') : "") + s.substr(at);
    }
    if (kind == 0) {  // a value of the wrong kind or out of range
        nlohmann::json j = nlohmann::json::parse(file);
        for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n) swap_a_value(j, rng);
        return j.dump();
    }
    for (int n = 1 + static_cast<int>(rng() % 8); n > 0 && !s.empty(); --n) {
        const std::size_t at = rng() % s.size();
        switch (kind) {
            case 1: s[at] = static_cast<char>(rng()); break;
            case 2: s.erase(at, 1 + rng() % 16); break;
            case 3: s.insert(at, s.substr(rng() % s.size(), 1 + rng() % 32)); break;
            default: s.resize(at); break;
        }
    }
    return s;
}

void expect_within_the_rules(const SavedGame& g, int mode) {
    EXPECT_EQ(g.timermode, mode);
    for (const auto& column : g.columns) {
        EXPECT_LE(column.size(), 7u);
        for (int level : column) EXPECT_TRUE(level >= 0 && level <= 10) << level;
    }
    EXPECT_GE(g.score, 0);
    EXPECT_TRUE(g.time >= 0 && g.time <= 15);
    EXPECT_GE(g.multi, 1);
}

TEST(GameJsonFuzz, DamagedFilesReadAsNothingOrAsAGameWithinTheRules) {
    const std::string file = sample_file();
    ASSERT_TRUE(saved_games_from_json(file).dropped.empty());
    std::mt19937_64 rng(2048);
    const long runs = soaking() ? 2'000'000 : 20'000;
    long read_as_games = 0;
    for (long i = 0; i < runs; ++i) {
        const std::string text = mutate(file, rng);
        const SavedGamesFile read = saved_games_from_json(text);
        // Nothing dropped: the games written back say all that the file said.
        if (read.dropped.empty()) {
            EXPECT_EQ(nlohmann::json::parse(saved_games_to_json(read.games)), nlohmann::json::parse(text)) << text;
        }
        if (!read.games[0] && !read.games[1]) continue;
        ++read_as_games;
        for (int mode = 0; mode < 2; ++mode)
            if (read.games[mode]) expect_within_the_rules(*read.games[mode], mode);
        const std::string again = saved_games_to_json(read.games);
        const SavedGamesFile reread = saved_games_from_json(again);
        ASSERT_TRUE(reread.dropped.empty()) << reread.dropped[0];
        EXPECT_EQ(saved_games_to_json(reread.games), again);
        if (HasFailure()) {
            ADD_FAILURE() << "after input: " << text;
            break;
        }
    }
    std::printf("game.json fuzz: %ld executions, %ld read as games, no crash\n", runs, read_as_games);
}

long runs(long brief) { return soaking() ? brief * 100 : brief; }

// Payloads of a notification that reaches the running game: each is logged as received and
// never opens a link once start-up is over.
class PushPayloadFuzz : public ServicesFixture {};

TEST_F(PushPayloadFuzz, DamagedPayloadsAreLoggedAndOpenNothing) {
    const std::string payload = R"({"aps": {"alert": "New boards!", "badge": 1}, "url": "example.com/news?id=3"})";
    start_on("TitleScreen");
    std::mt19937_64 rng(7);
    const long n = runs(3000);
    for (long i = 0; i < n; ++i) {
        const std::string data = mutate(payload, rng);
        event("push", {{"type", "notification"}, {"status", 1}, {"data", data}});
        const std::vector<std::string> log = log_lines();
        ASSERT_FALSE(log.empty()) << data;
        EXPECT_EQ(log[0], "PN: Notification Received!") << data;
        EXPECT_LE(log.size(), 3u) << data;
        if (HasFailure()) break;
    }
    EXPECT_TRUE(services()["browser"].empty());
    std::printf("push payload fuzz: %ld executions, no crash\n", n);
}

// A notifications file however damaged: the game's reminder is scheduled, the file then
// reads whole, every id is given once, and what could not be read is kept as .bak.
TEST(NotificationsFileFuzz, DamagedFilesAreKeptAsideAndTheReminderStillScheduled) {
    const std::string sample =
        R"({"next_id": 4, "scheduled": [{"id": 2, "title": "Other", "text": "news", "data": "weekly", "fire_at": 99},)"
        R"( {"id": 3, "title": "Stackwell misses you", "text": "Come back", "data": "daily_reward", "fire_at": 120}]})";
    const std::filesystem::path dir = make_temp_dir("stackwell-notifications-fuzz");
    const std::filesystem::path file = dir / kNotificationsFile, backup = dir / "notifications.json.bak";
    std::mt19937_64 rng(11);
    const long n = runs(400);
    for (long i = 0; i < n; ++i) {
        const std::string text = mutate(sample, rng);
        std::filesystem::remove(backup);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        Log log;
        {
            JsonFileNotifications notifications(file, log);
            for (const auto& s : notifications.scheduled())
                if (s.data == "daily_reward") notifications.cancel(s.id);
            notifications.schedule(60, "Stackwell misses you", "Come back", "daily_reward");
        }
        const std::vector<std::string> told = log.take();
        if (std::any_of(told.begin(), told.end(), [](const std::string& l) { return l.find("kept as") != l.npos; })) {
            std::ifstream in(backup, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text) << "the file as it was";
        }
        JsonFileNotifications again(file, log);
        const auto now = again.scheduled();
        EXPECT_TRUE(log.take().empty()) << "the file reads whole after a write: " << text;
        std::set<std::int64_t> ids;
        int reminders = 0;
        for (const auto& s : now) {
            EXPECT_TRUE(ids.insert(s.id).second) << "id " << s.id << " twice, after " << text;
            reminders += s.data == "daily_reward";
        }
        EXPECT_EQ(reminders, 1) << text;
        if (HasFailure()) break;
    }
    std::filesystem::remove_all(dir);
    std::printf("notifications file fuzz: %ld executions, no crash\n", n);
}

// The analytics file is only appended to: whatever an earlier run or another program left
// in it, and whatever bytes an event's texts hold, every event is one whole JSON line.
TEST(AnalyticsFileFuzz, EveryEventIsOneWholeLineWhateverTheFileHeld) {
    const std::filesystem::path dir = make_temp_dir("stackwell-analytics-fuzz");
    const std::filesystem::path file = dir / kAnalyticsFile;
    const std::string sample = R"({"time":"2026-12-23T14:43:12Z","category":"Boards","action":"B1"})" "\n";
    std::mt19937_64 rng(13);
    const long n = runs(1000);
    for (long i = 0; i < n; ++i) {
        const std::string before = mutate(sample, rng);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << before;
        std::string category(rng() % 12, '\0'), action(1 + rng() % 8, '\0');
        for (char& c : category) c = "Rewarded \"\\\n\x01\xff\xc3"[rng() % 14];
        for (char& c : action) c = static_cast<char>(rng());
        Log log;
        JsonLinesAnalytics analytics(file, log);
        analytics.start("UA-1", false);
        analytics.event(category, action);
        std::ifstream in(file, std::ios::binary);
        const std::string after(std::istreambuf_iterator<char>(in), {});
        ASSERT_TRUE(after.starts_with(before)) << "what was there is kept";
        std::string added = after.substr(before.size());
        if (!before.empty() && before.back() != '\n') {
            ASSERT_TRUE(added.starts_with("\n")) << "a line left open is closed first";
            added.erase(0, 1);
        }
        int lines = 0;
        for (std::size_t at = 0, end; at < added.size(); at = end + 1, ++lines) {
            end = added.find('\n', at);
            ASSERT_NE(end, std::string::npos) << "every line ends";
            const nlohmann::json j = nlohmann::json::parse(added.substr(at, end - at), nullptr, false);
            EXPECT_TRUE(j.is_object()) << added.substr(at, end - at);
        }
        EXPECT_EQ(lines, 2) << "the start and the event";
        if (HasFailure()) break;
    }
    std::filesystem::remove_all(dir);
    std::printf("analytics file fuzz: %ld executions, no crash\n", n);
}

}  // namespace
