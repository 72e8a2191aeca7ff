// The local providers behind the service interfaces: game services in SQLite, analytics
// lines, the house ad network's answers and HTTP that never holds up a frame.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/display_list.hpp"
#include "platform/recorders.hpp"
#include "platform/runtime.hpp"
#include "platform/services/curl_http.hpp"
#include "platform/services/house_ads.hpp"
#include "platform/services/json_lines_analytics.hpp"
#include "platform/services/local_game_services.hpp"

#include "build_settings.hpp"
#include "support/small_disk.hpp"

namespace {

class LocalProviders : public ::testing::Test {
protected:
    std::filesystem::path dir;
    Log log;
    // The folder name carries a 64-bit random number from a generator seeded once per process, so
    // successive tests and test programs running side by side get different folders and do not
    // find each other's databases.
    void SetUp() override {
        static std::mt19937_64 names(std::random_device{}());
        dir = std::filesystem::temp_directory_path() / ("stackwell-providers-" + std::to_string(names()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Parses the file as one JSON value per line. A line that is not whole JSON makes parse throw,
    // which fails the test, so every line is checked for form even when the test looks at only a
    // few. A file that cannot be opened gives an empty list.
    std::vector<nlohmann::json> lines(const std::filesystem::path& file) {
        std::vector<nlohmann::json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(LocalProviders, GameServicesKeepAchievementsAcrossRuns) {
    const auto db = dir / kGameServicesFile;
    {
        // The service lives in its own block, so its connection is closed before the next one
        // opens the same file. What the later instances report can then only have come from disk.
        LocalGameServices services(db, {}, false, log);
        services.post_achievement("ach_a", 100);
    }
    std::string first_earned;
    {
        LocalGameServices services(db, {}, false, log);
        ASSERT_EQ(services.earned().size(), 1u);
        first_earned = services.earned()[0].first_earned;
        services.post_achievement("ach_a", 100);  // earned again: the first time stays
        services.post_achievement("ach_b", 100);
    }
    LocalGameServices services(db, {}, false, log);
    const auto earned = services.earned();
    ASSERT_EQ(earned.size(), 2u);
    EXPECT_EQ(earned[0].id, "ach_a");
    EXPECT_EQ(earned[0].first_earned, first_earned);
    EXPECT_EQ(earned[1].id, "ach_b");
}

// As real game services keep: the player's best on each board, with its date; a zero is
// no result. A database of every post, as an earlier version kept, keeps its bests.
TEST_F(LocalProviders, TheLeaderboardKeepsOneBestPerBoard) {
    const auto db = dir / kGameServicesFile;
    {
        sqlite3* old = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &old), SQLITE_OK);
        // Three rows tie at 9368 and the earliest day, the 19th, is neither the first nor the last
        // inserted, so picking the tie by row order would give another date. The board "zeros"
        // holds nothing but a zero and must not appear at all.
        ASSERT_EQ(sqlite3_exec(old,
                               "CREATE TABLE scores (leaderboard TEXT NOT NULL, score INTEGER NOT NULL, posted TEXT NOT NULL);"
                               "INSERT INTO scores VALUES ('timer', 9368, '2026-12-20'), ('timer', 9368, '2026-12-19'),"
                               " ('timer', 9368, '2026-12-22'), ('timer', 0, '2026-12-18'), ('timer', 512, '2026-12-21'),"
                               " ('zeros', 0, '2026-12-20');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(old);
    }
    using Best = LocalGameServices::Best;
    // Flattens each best to one string, such as "timer 9368 2026-12-19", so that a single
    // comparison covers board, score, date and order, and a failure prints readably.
    auto list = [](const std::vector<Best>& bests) {
        std::vector<std::string> out;
        for (const Best& b : bests) out.push_back(b.leaderboard + " " + std::to_string(b.score) + " " + b.date);
        return out;
    };
    {
        LocalGameServices services(db, {}, false, log);
        EXPECT_EQ(list(services.bests()), std::vector<std::string>{"timer 9368 2026-12-19"})
            << "the best of every post, on the day first reached; zeros are no result";
        // On each board a lower score is posted against a higher one: 9000 against the 9368
        // brought over from the old table, and 512 after 4096. The zero posted first must not
        // create a row for "classic". The checks follow in a new instance, so they see what was
        // stored.
        services.post_score("timer", 9000);
        services.post_score("classic", 0);
        services.post_score("classic", 4096);
        services.post_score("classic", 512);
    }
    LocalGameServices services(db, {}, true, log, {{"classic", "Classic"}, {"timer", "Timer"}});
    const auto bests = services.bests();
    ASSERT_EQ(bests.size(), 2u);
    EXPECT_EQ(bests[0].leaderboard + " " + std::to_string(bests[0].score), "classic 4096") << "named boards in order";
    // The date is the day the test runs, so only its length can be checked: four digits, two and
    // two with two dashes make ten.
    EXPECT_EQ(bests[0].date.size(), 10u) << "a date, 2026-12-23";
    EXPECT_EQ(list({bests[1]}), std::vector<std::string>{"timer 9368 2026-12-19"}) << "a lower score leaves the best";
}

// What the game's view reads offline: the own best of a board under its server name.
TEST_F(LocalProviders, TheViewsReadTheOwnBestsAndTheDaysEarned) {
    LocalGameServices services(dir / kGameServicesFile, {}, true, log);
    // The score is posted under settings::kLeaderboard but read back below as "timer", so this
    // holds only while the service ties both names to one board.
    services.post_score(settings::kLeaderboard, 9368);
    services.post_achievement("ach_b", 100);
    // At 50 percent this one is not yet earned, so earned_achievements() must leave it out and
    // list ach_b alone.
    services.post_achievement("ach_c", 50);
    const BoardRows timer = services.board_rows("timer");
    EXPECT_FALSE(timer.online);
    ASSERT_EQ(timer.top.size(), 1u);
    EXPECT_EQ(timer.top[0].result, 9368);
    EXPECT_TRUE(timer.top[0].mine);
    EXPECT_TRUE(services.board_rows("classic").top.empty());
    EXPECT_TRUE(services.board_rows("daily-classic").top.empty());
    const auto earned = services.earned_achievements();
    ASSERT_EQ(earned.size(), 1u) << "only what was earned whole";
    EXPECT_EQ(earned[0].id, "ach_b");
    EXPECT_EQ(earned[0].day.size(), 10u);
}

// Reads the whole file unchanged, so that two states of a database can be compared byte for byte.
// A missing file reads as an empty string and not as an error, which is why callers check that the
// file exists where that matters.
std::string bytes_of(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Another program's connection to a database, holding it as a test asks.
struct Holder {
    // The connection, and any lock it took, lasts as long as this object: closing it in the
    // destructor rolls back an open transaction and lets go of the file. The cases below pass a
    // holder round by shared_ptr, since a copy would close the same connection twice.
    sqlite3* db = nullptr;
    explicit Holder(const std::filesystem::path& file, const char* sql) {
        sqlite3_open(file.c_str(), &db);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    ~Holder() { sqlite3_close(db); }
};

// Every state a database can be found in at start. Only damage and another program's
// tables set it aside, each beside the copies kept before (never over one); a lock, a
// full disk or a folder in its place leave it as it is, and the run plays without the
// local services. No state costs an earlier copy anything.
TEST_F(LocalProviders, EachStateOfTheDatabaseLeavesEveryEarlierCopyIntact) {
    SmallDisk disk;
    struct Case {
        const char* what;
        // Makes the state of `db`; may hand back what holds it until the start is done.
        std::function<std::shared_ptr<void>(const std::filesystem::path& db)> make;
        // With set_aside the file is moved away and a new one started; with plays the services
        // work in this run. The two together fix how many achievements are seen below. The third
        // field puts the case on the small disk.
        bool set_aside, plays, on_small_disk = false;
        // A piece of the one line the start must log, or null when it must log nothing.
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"locked by a transaction",
         [](const auto& db) { return std::make_shared<Holder>(db, "BEGIN EXCLUSIVE;"); }, false, false, false,
         "is locked by another program"},
        {"held in exclusive locking mode",
         [](const auto& db) {
             // In exclusive locking mode SQLite keeps its file lock after a commit. The short
             // transaction takes the lock, and from then on the database is locked although no
             // transaction is open.
             return std::make_shared<Holder>(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
         },
         false, false, false, "is locked by another program"},
        {"busy for a moment",
         [](const auto& db) {
             auto holder = std::make_shared<Holder>(db, "BEGIN EXCLUSIVE;");
             // The thread holds its own reference, so the connection outlives this function and is
             // closed once the commit is done. Nothing is handed back, because the lock must end
             // by itself while the service is starting: the case expects it to wait out the 300
             // ms, play, and log nothing.
             std::thread([holder] {
                 std::this_thread::sleep_for(std::chrono::milliseconds(300));
                 sqlite3_exec(holder->db, "COMMIT;", nullptr, nullptr, nullptr);
             }).detach();
             return std::shared_ptr<void>();
         },
         false, true, false, nullptr},
        {"on a full disk", [&](const auto&) { disk.fill(); return std::shared_ptr<void>(); }, false, false, true,
         "cannot be written"},
        {"with damaged pages",
         [](const auto& db) {
             // Opening for both reading and writing keeps the contents, where writing alone would
             // empty the file. The first 4096 bytes, with SQLite's header, stay as they were, so
             // the file still looks like a database and the damage lies in what follows.
             std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(4096);
             f << std::string(4096, '\xa5');
             return std::shared_ptr<void>();
         },
         true, true, false, "its pages are damaged); kept as game_services.db.unreadable.1"},
        {"of another program",
         [](const auto& db) {
             // The holder is a local, so its connection is closed before the service starts and no
             // lock is left. The table joins those the first run made: one foreign table among the
             // service's own is enough to set the file aside.
             Holder other(db, "CREATE TABLE players (name TEXT);");
             return std::shared_ptr<void>();
         },
         true, true, false, "another program's tables); kept as game_services.db.unreadable.1"},
        {"a folder in its place",
         [](const auto& db) {
             std::filesystem::remove(db);
             std::filesystem::create_directory(db);
             return std::shared_ptr<void>();
         },
         false, false, false, "cannot be written (it is not a file)"},
    };
    // Each case plants an earlier copy, lets a first run store one achievement and one score,
    // brings the database into the state, and starts the service on it. Afterwards it checks the
    // log, the files, and what a later start still finds.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.on_small_disk && !disk.mounted()) continue;  // the full-disk saves test the double
        const auto home = (c.on_small_disk ? disk.dir() : dir) / "case";
        std::filesystem::create_directories(home);
        const auto db = home / kGameServicesFile;
        const auto earlier = home / (std::string(kGameServicesFile) + ".unreadable");
        // The plain ".unreadable" name is taken from the outset, so a file set aside now has to go
        // to ".unreadable.1". The temporary stream closes at the end of this statement, which puts
        // the text on disk before anything else runs.
        std::ofstream(earlier) << "an earlier copy";
        {
            LocalGameServices first(db, {}, false, log);
            first.post_achievement("ach_a", 100);
            first.post_score("timer", 4096);
        }
        // Drops whatever the first run logged, so that the count of lines below belongs to the
        // start under test.
        log.take();
        const std::string before = std::filesystem::is_regular_file(db) ? bytes_of(db) : "";
        {
            // Declared before the service and so destroyed after it: a lock stays held through the
            // start, the post and all the checks in this block.
            std::shared_ptr<void> held = c.make(db);
            // Taken after the state is made, unlike `before`. For damaged pages the two differ,
            // and the copy set aside must match this one, damage included.
            const std::string made = std::filesystem::is_regular_file(db) ? bytes_of(db) : "";
            LocalGameServices services(db, {}, false, log);
            services.post_achievement("ach_b", 100);
            // Set aside, the new database knows only ach_b: 1. Opened in place, it has ach_a from
            // the first run as well: 2. Without the local services nothing is kept or listed: 0.
            EXPECT_EQ(services.earned().size(), c.plays ? (c.set_aside ? 1u : 2u) : 0u);
            const std::vector<std::string> lines = log.take();
            if (c.logged) {
                // Exactly one line, although a post and a read followed the start: using services
                // that could not open must not log again.
                ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
                EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
            } else {
                EXPECT_TRUE(lines.empty()) << testing::PrintToString(lines);
            }
            const auto aside = home / (std::string(kGameServicesFile) + ".unreadable.1");
            EXPECT_EQ(std::filesystem::exists(aside), c.set_aside);
            if (c.set_aside) {
                EXPECT_EQ(bytes_of(aside), made) << "the copy is the file as it was found";
            } else if (!c.plays && std::filesystem::is_regular_file(db)) {
                // Compared with the bytes from before the state was made, so neither the lock or
                // full disk nor the service's attempt to open may have changed the file.
                EXPECT_EQ(bytes_of(db), before);
            }
        }
        EXPECT_EQ(bytes_of(earlier), "an earlier copy");
        // The disk has to have room again before the next open, which expects a working database.
        if (c.on_small_disk) disk.free();
        if (!c.set_aside && std::filesystem::is_regular_file(db)) {
            LocalGameServices after(db, {}, false, log);
            // A run that played added ach_b to ach_a; one that did not leaves ach_a alone. The
            // single best is the timer score of the first run in both cases.
            EXPECT_EQ(after.earned().size(), c.plays ? 2u : 1u) << "what was earned before is all there";
            EXPECT_EQ(after.bests().size(), 1u);
        }
        // Cases share one folder name, so it is cleared with its copies; a leftover
        // ".unreadable.1" would upset the names the next case expects.
        std::filesystem::remove_all(home);
        log.take();
    }
}

// The classic board of a database from before held raw points; opened now, its row takes
// the classic best, points per move, and is never set again. A database without that row
// needs nothing.
TEST_F(LocalProviders, AnOlderClassicRowTakesTheClassicBestOnce) {
    const auto db = dir / kGameServicesFile;
    {
        Holder older(db,
                     "CREATE TABLE achievements (id TEXT PRIMARY KEY, percent REAL NOT NULL, first_earned TEXT NOT NULL);"
                     "CREATE TABLE bests (leaderboard TEXT PRIMARY KEY, score INTEGER NOT NULL, set_on TEXT NOT NULL);"
                     "INSERT INTO bests VALUES ('classic', 7608, '2026-12-20'), ('timer', 9368, '2026-12-19');");
    }
    int asked = 0;
    std::optional<long long> best;  // not known at the first start
    // The function reads `best` by reference, so changing the variable between starts changes what
    // the same rescore answers, and `asked` counts how often it is called.
    const LocalGameServices::Rescore rescore{"classic", [&] {
                                                 ++asked;
                                                 return best;
                                             }};
    // Each call opens the database anew and closes it again, so it stands for one start of the
    // game.
    auto rows = [&] {
        LocalGameServices services(db, {}, false, log, {}, rescore);
        std::vector<std::string> out;
        for (const auto& b : services.bests()) out.push_back(b.leaderboard + " " + std::to_string(b.score) + " " + b.date);
        return out;
    };
    // With no best to give, the row keeps its 7608 and the question stays open for the next start.
    // That one takes 346 and keeps the row's date. The third does not ask, so 500 has no effect,
    // and `asked` ends at 2.
    EXPECT_EQ(rows(), (std::vector<std::string>{"classic 7608 2026-12-20", "timer 9368 2026-12-19"}));
    best = 346;
    EXPECT_EQ(rows(), (std::vector<std::string>{"classic 346 2026-12-20", "timer 9368 2026-12-19"}));
    best = 500;
    EXPECT_EQ(rows(), (std::vector<std::string>{"classic 346 2026-12-20", "timer 9368 2026-12-19"}))
        << "a database brought along once is of this version";
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(std::filesystem::exists(db));
    EXPECT_FALSE(std::filesystem::exists(dir / (std::string(kGameServicesFile) + ".unreadable"))) << "not another schema";
    EXPECT_TRUE(log.take().empty());
}

// A runtime with the house network, for the providers that are polled and to see the
// network's answers.
class WithRuntime : public LocalProviders {
protected:
    // Order matters among these members: the record and the overlays come before the objects built
    // on them, and the runtime comes last, so that it is destroyed before everything its Platform
    // was given.
    ServiceRecord record;
    RecordingAudio audio;
    RecordingDevice device{record};
    ScriptedGameServices games{record};
    RecordingAnalytics analytics{record};
    Overlays overlays;
    HouseVideoAds videos{device, overlays};
    HouseInterstitials interstitials{device, overlays};
    DisplayList canvas;
    std::vector<std::pair<std::string, std::string>> heard;
    std::unique_ptr<Runtime> rt;

    struct Ear : Object {
        WithRuntime* test = nullptr;
        std::string_view kind() const override { return "Ear"; }
        // Notes each event as its source and its "type", with an empty string where the data has
        // none, so the tests can compare plain lists of names.
        void on_event(std::string_view source, const nlohmann::json& data) override {
            test->heard.emplace_back(source, data.value("type", ""));
        }
    };
    void SetUp() override {
        Game g;
        g.make_state = [] { return std::make_shared<Record>(); };
        // The screen holds nothing but an Ear, which is pointed back at the test as soon as it is
        // created, since on_event writes through that pointer.
        g.screens["S"] = [this](Screen& s) { s.create<Ear>(0, 0).test = this; };
        rt = std::make_unique<Runtime>(Platform{audio, nullptr, device, games, analytics, log, &interstitials, nullptr, &videos,
                                                nullptr, nullptr, &overlays, {&videos, &interstitials}},
                                       std::move(g), 1);
        rt->start("S");
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) rt->frame(canvas);
    }
    // Hands over the types heard and empties the list, so each check sees only the events since
    // the previous call. A test that skips a call finds the older events mixed into the next one.
    std::vector<std::string> types() {
        std::vector<std::string> out;
        for (auto& h : heard) out.push_back(h.second);
        heard.clear();
        return out;
    }
    using V = std::vector<std::string>;
};

TEST_F(WithRuntime, SignInCompletesAfterAShortDelay) {
    LocalGameServices services(dir / kGameServicesFile, {}, true, log);
    services.sign_in();
    int frames = 0;
    // Only poll is called and the runtime runs no frame, so the delay is measured in polls and
    // comes out the same on a slow machine. The bound of 1000 ends the loop if sign-in never
    // completes.
    while (!services.available() && frames < 1000) {
        services.poll(*rt);
        ++frames;
    }
    EXPECT_EQ(frames, static_cast<int>(LocalGameServices::kSignInSeconds * settings::kFrameRate) + 1);
}

TEST_F(LocalProviders, AnalyticsLinesCarryTheTimeDropWhatCameBeforeTheStartAndRotateAtTheCap) {
    const auto file = dir / kAnalyticsFile;
    // The third argument is the size in bytes at which the file is rotated, set low here so that a
    // handful of events reaches it.
    JsonLinesAnalytics analytics(file, log, 400);
    analytics.event("Early", "dropped");
    EXPECT_FALSE(std::filesystem::exists(file));
    analytics.start("UA-1", false);
    analytics.event("Rewarded Video", "Free Coins Button");
    analytics.screen_view("shop");
    auto got = lines(file);
    // Starting writes a line of its own, so the event is at index 1 and the screen view at index
    // 2.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1]["category"], "Rewarded Video");
    EXPECT_EQ(got[1]["action"], "Free Coins Button");
    EXPECT_EQ(got[2]["screen"], "shop");
    EXPECT_EQ(got[2]["time"].get<std::string>().size(), 20u) << "2026-12-23T14:43:12Z";
    // The last event has k = 19, and 19 % 8 = 3, hence the "B3" expected below. The size check
    // allows 100 bytes over the cap, room for a line that crosses it.
    for (int k = 0; k < 20; ++k) analytics.event("Boards", "B" + std::to_string(k % 8));
    EXPECT_LE(std::filesystem::file_size(file), 400u + 100u);
    EXPECT_TRUE(std::filesystem::exists(dir / (std::string(kAnalyticsFile) + ".1")));
    EXPECT_EQ(lines(file).back()["action"], "B3") << "the newest line is in the current file";
}

TEST_F(WithRuntime, HouseAdsAnswerAsARealNetworkWould) {
    videos.show();
    frames(1);
    EXPECT_EQ(types(), V{"onFailedToShow"}) << "not started";
    videos.start("key", 3);
    // Answers reach the Ear only when a frame runs, so each request here is followed by one before
    // its events are read.
    frames(1);
    EXPECT_EQ(types(), V{"onAvailable"}) << "a network caches a video when it starts";
    device.network = false;
    videos.fetch();
    // A video was announced as available above, yet without a network the show fails as well, with
    // the same event as the fetch: hence two of them.
    videos.show();
    frames(1);
    EXPECT_EQ(types(), (V{"onFailedToFetch", "onFailedToFetch"}));
    EXPECT_FALSE(overlays.any());

    device.network = true;
    videos.show();
    frames(1);
    EXPECT_EQ(types(), (V{"onShow", "onAudioStarted"}));
    ASSERT_TRUE(overlays.any());
    rt->input(TouchBegan{{320, 568}});
    rt->input(TouchEnded{{320, 568}});
    // The whole length of the video passes without an event. Completion and hiding are both
    // reported only after the close button is used.
    frames(HouseVideoAds::kVideoSeconds * settings::kFrameRate);
    EXPECT_TRUE(types().empty()) << "a tap beside the close button does nothing";
    const nlohmann::json close = overlays.describe()[0]["close"];
    // The close box is given by two opposite corners, so its middle is the mean of entries 0 and 2
    // across and of 1 and 3 down: a box of 600, 20, 640, 60 would be tapped at 620, 40. The
    // release alone is enough to close.
    rt->input(TouchEnded{{(close[0].get<double>() + close[2].get<double>()) / 2,
                          (close[1].get<double>() + close[3].get<double>()) / 2}});
    frames(2);
    EXPECT_EQ(types(), (V{"onComplete", "onHide"}));

    interstitials.show();
    frames(1);
    EXPECT_EQ(types(), V{"didFailToLoadInterstitial"}) << "not initialised";
    interstitials.init("app", "key", 0);
    interstitials.show();
    frames(1);
    EXPECT_EQ(types(), (V{"willDisplayInterstitial", "didDisplayInterstitial"}));
    // An interstitial closes on the Escape key, with no tap on a button.
    rt->input(KeyPressed{"Escape"});
    frames(2);
    EXPECT_EQ(types(), V{"didCloseInterstitial"});
}

TEST_F(WithRuntime, HttpNeverHoldsUpAFrame) {
    CurlHttp http(log);
    const auto before = std::chrono::steady_clock::now();
    // Nothing listens on port 1: the request fails, in the background.
    http.get("http://127.0.0.1:1/php/sendRegId.php?regid=secret");
    // A file address has to end as a logged failure like the refused connection, which makes the
    // two lines expected below.
    http.get("file:///etc/passwd");
    // Ends as soon as nothing is running, and after 500 rounds of 2 ms, about a second, in any
    // case.
    for (int k = 0; k < 500 && http.running() > 0; ++k) {
        http.poll(*rt);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // If both requests had ended before the loop began, its body would not have run at all; this
    // makes sure of at least one poll before the log is read.
    http.poll(*rt);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(3));
    EXPECT_EQ(http.running(), 0);
    const auto lines = log.take();
    ASSERT_EQ(lines.size(), 2u) << "both failures logged";
    for (const std::string& line : lines) EXPECT_EQ(line.find("secret"), std::string::npos) << "no query in the log";
}

}  // namespace
