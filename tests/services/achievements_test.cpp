// The catalogue of posts to the game services and the analytics start: posts only while
// the client is available, the strict score thresholds, the collections in their order,
// and the tracking id of each system.
#include <fstream>

#include "core/game_state.hpp"
#include "services/achievements.hpp"
#include "support/services_fixture.hpp"

#include "build_settings.hpp"

namespace {

// Lets the achievement and analytics code run against the runner's services and reads back what
// was posted or written to the analytics file. Reading the services empties them, so tests discard
// what start-up asked for and then look at one step at a time. The posting tests call the
// functions directly with scores or a record of their own, while the later ones start the service
// objects and follow them across screens.
class AchievementsTest : public ServicesFixture {
protected:
    std::vector<std::string> posted(const nlohmann::json& s) {
        std::vector<std::string> ids;
        for (const auto& a : s["achievements"]) {
            // Every post is checked to be a full unlock here, so the tests need to compare ids
            // only.
            EXPECT_EQ(a["percent"], 100);
            ids.push_back(a["id"]);
        }
        return ids;
    }
    using V = std::vector<std::string>;
};

TEST_F(AchievementsTest, GameOverPostsEveryThresholdPassedAndBothScoresOnlyWhileAvailable) {
    start_on("TitleScreen");
    services();
    struct Case {
        long long total;
        std::size_t achievements;
    };
    // The cases sit at the edges: 9999 posts nothing and 10000 the first achievement, 749999 posts
    // five and 750000 the sixth.
    for (const Case c : {Case{9999, 0}, Case{10000, 1}, Case{50000, 2}, Case{749999, 5}, Case{750000, 6}}) {
        SCOPED_TRACE(c.total);
        achievements::post_game_over(rt(), c.total, 123);
        const nlohmann::json s = services();
        const V ids = posted(s);
        ASSERT_EQ(ids.size(), c.achievements);
        // The posted ids must be the start of the catalogue's list, so the score achievements have
        // to stay first in it, from the lowest threshold up.
        for (std::size_t k = 0; k < ids.size(); ++k) EXPECT_EQ(ids[k], achievements::all()[k].id);
        // Both scores go to the same leaderboard, the total first and then the second value, 123.
        EXPECT_EQ(s["leaderboard"], nlohmann::json::parse(R"([{"id":")" + std::string(settings::kLeaderboard) +
                                                          R"(","score":)" + std::to_string(c.total) + R"(},{"id":")" +
                                                          settings::kLeaderboard + R"(","score":123}])"));
    }
    runner->game_services().is_available = false;
    achievements::post_game_over(rt(), 800000, 123);
    achievements::post(rt(), settings::kAchPowerUp);
    // The client is available again before the frame runs, so a post that had been queued would
    // get its chance to go out and be seen.
    runner->game_services().is_available = true;
    frames(1);
    const nlohmann::json s = services();
    EXPECT_TRUE(s["achievements"].empty()) << "skipped, and not kept for later";
    EXPECT_TRUE(s["leaderboard"].empty());
}

TEST_F(AchievementsTest, CollectionsArePostedInOrderEachTimeTheyAreComplete) {
    start_on("TitleScreen");
    services();
    GameState s;
    achievements::post_collections(rt(), s);
    EXPECT_TRUE(posted(services()).empty());
    s.u_b.fill(1);
    s.u_c.fill(1);
    s.u_c[9] = 0;  // chip set 9 does not count; the UE item does
    s.u_bg.fill(1);
    achievements::post_collections(rt(), s);
    // Sets 0 to 8 are owned, yet the chip collection is missing from the posts until the UE item
    // is there.
    EXPECT_EQ(posted(services()), (V{settings::kAchAllBoards, settings::kAchAllBackgrounds}));
    s.u_UE = 1;
    achievements::post_collections(rt(), s);
    achievements::post_collections(rt(), s);
    const V all3{settings::kAchAllBoards, settings::kAchAllChips, settings::kAchAllBackgrounds};
    V twice = all3;
    twice.insert(twice.end(), all3.begin(), all3.end());
    // Two calls with the same record give six ids, the three in order and then again, so nothing
    // remembers an earlier post.
    EXPECT_EQ(posted(services()), twice) << "posted again every time";
}

TEST_F(AchievementsTest, AnalyticsStartsWithTheTrackingIdOfTheSystemAndNotOnWindows) {
    struct Case {
        const char* system;
        const char* id;  // null: not started
    };
    for (const Case c : {Case{"ios", settings::kTrackingIos}, Case{"android", settings::kTrackingAndroid},
                         Case{"linux", settings::kTrackingAndroid}, Case{"windows", nullptr}}) {
        SCOPED_TRACE(c.system);
        // The file is read from its beginning, so lines from the previous system would be counted
        // if it stayed.
        std::filesystem::remove(data_dir / kAnalyticsFile);
        make_services_runner();
        // The system must be set before the start, because the services pick the tracking id as
        // they are started.
        runner->device().system = c.system;
        load_saves(rt());
        rt().start("TitleScreen", start_services);
        // The event is sent on every system, Windows included, to show that a client which was not
        // started writes nothing.
        rt().analytics().screen_view("shop");
        std::ifstream in(data_dir / kAnalyticsFile);
        std::vector<nlohmann::json> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        if (!c.id) {
            EXPECT_FALSE(screen().exists<AnalyticsService>()) << "it removes itself";
            EXPECT_TRUE(lines.empty()) << "events of a client never started are dropped";
            continue;
        }
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]["start"], c.id);
        EXPECT_EQ(lines[0]["dry_run"], false);
        EXPECT_EQ(lines[1]["screen"], "shop");
    }
}

TEST_F(AchievementsTest, ServiceObjectsStartOnceAndGoWithThePlayerToEveryScreen) {
    launch_with_services();
    run_until_screen("TitleScreen");
    const std::vector<std::string> kinds{"AnalyticsService", "AdService",         "AdEventHandler", "TitleAdService",
                                         "TitleAdEventHandler", "AdTimer",        "ReminderScheduler", "PushHandler"};
    auto count_services = [&] {
        int n = 0;
        for (const auto& o : screen().objects())
            if (!o->removed() && std::find(kinds.begin(), kinds.end(), o->kind()) != kinds.end()) ++n;
        return n;
    };
    EXPECT_EQ(count_services(), 8);
    for (const char* kind : {"GameScreen", "OptionsScreen", "ShopScreen", "GameScreen", "TitleScreen"}) {
        rt().goto_screen(kind, std::string(kind) != "TitleScreen");
        frames(2);
        // Eight on each screen rules out both a service left behind and a second copy added on
        // arrival.
        EXPECT_EQ(count_services(), 8) << kind;
    }
    // Opening a screen the way --start does brings them too, once.
    start_on("GameOverScreen");
    EXPECT_EQ(count_services(), 8);
    // Starting the services on a screen that already has them must add none.
    start_services(screen());
    EXPECT_EQ(count_services(), 8);
}

}  // namespace
