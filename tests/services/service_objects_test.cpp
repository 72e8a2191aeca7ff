// The run-long service objects: the analytics start with the tracking id of each system,
// and the objects going with the player to every screen.
#include <fstream>

#include "support/services_fixture.hpp"

#include "build_settings.hpp"
#include "kit/save_files.hpp"

namespace {

class ServiceObjectsTest : public ServicesFixture {};

TEST_F(ServiceObjectsTest, AnalyticsStartsWithTheTrackingIdOfTheSystemAndNotOnWindows) {
    struct Case {
        const char* system;
        const char* id;  // null: not started
    };
    // Linux shares the Android id, while Windows has none and so must not start the client.
    for (const Case c : {Case{"ios", settings::kTrackingIos}, Case{"android", settings::kTrackingAndroid},
                         Case{"linux", settings::kTrackingAndroid}, Case{"windows", nullptr}}) {
        SCOPED_TRACE(c.system);
        // All cases share one data folder. Lines left by the case before would break the count of
        // two.
        std::filesystem::remove(data_dir / kAnalyticsFile);
        make_services_runner();
        // The system is set before the start, since start_services chooses the tracking id as the
        // first screen opens.
        runner->device().system = c.system;
        load_saves(rt());
        rt().start("TitleScreen", start_services);
        // One event is sent in every case: a started client writes it after its start line, and
        // one never started writes nothing.
        rt().analytics().screen_view("shop");
        std::ifstream in(data_dir / kAnalyticsFile);
        std::vector<nlohmann::json> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        if (!c.id) {
            EXPECT_FALSE(screen().exists<AnalyticsService>()) << "it removes itself";
            EXPECT_TRUE(lines.empty()) << "events of a client never started are dropped";
            // There are no lines to index in this case, so the checks below are skipped.
            continue;
        }
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]["start"], c.id);
        EXPECT_EQ(lines[0]["dry_run"], false);
        EXPECT_EQ(lines[1]["screen"], "shop");
    }
}

TEST_F(ServiceObjectsTest, ServiceObjectsStartOnceAndGoWithThePlayerToEveryScreen) {
    launch_with_services();
    run_until_screen("TitleScreen");
    const std::vector<std::string> kinds{"AnalyticsService", "AdService",         "AdEventHandler", "TitleAdService",
                                         "TitleAdEventHandler", "AdTimer",        "ReminderScheduler", "PushHandler"};
    auto count_services = [&] {
        int n = 0;
        // Removed objects can stay in the list until the frame ends, so they are not counted.
        for (const auto& o : screen().objects())
            if (!o->removed() && std::find(kinds.begin(), kinds.end(), o->kind()) != kinds.end()) ++n;
        return n;
    };
    EXPECT_EQ(count_services(), 8);
    for (const char* kind : {"GameScreen", "OptionsScreen", "ShopScreen", "GameScreen", "TitleScreen"}) {
        // The flag is true for every screen but the title. Wrapping the name in a string compares
        // the text and not the pointers.
        rt().goto_screen(kind, std::string(kind) != "TitleScreen");
        frames(2);
        EXPECT_EQ(count_services(), 8) << kind;
    }
    // Opening a screen the way --start does brings them too, once.
    start_on("GameOverScreen");
    EXPECT_EQ(count_services(), 8);
    // A second call on a screen that already has the services must add none.
    start_services(screen());
    EXPECT_EQ(count_services(), 8);
}

}  // namespace
