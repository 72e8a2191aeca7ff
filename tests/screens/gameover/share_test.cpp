// Sharing the best score from the game over, and the one rule of the buttons that open
// the game-services views on the title, the game over and the options.
#include "build_settings.hpp"
#include "screens/gameover/game_over_buttons.hpp"
#include "screens/gameover/game_over_screen.hpp"
#include "screens/gameover/share.hpp"
#include "screens/options/options.hpp"
#include "screens/title/title_screen.hpp"
#include "support/screen_helpers.hpp"

namespace {

// The tests drive a real game over in a test runner: they tap its share button, hand the recording
// share sheet an answer as JSON, run some frames and read the outcome from `runner->dump()`. They
// count on each dump holding only what was reported since the one before, so a dump taken early
// clears the ground for the next check. The text tests call the wording functions directly,
// without a screen. The last fixture builds on the same setup to put the leaderboard and
// achievement buttons of three screens through one check.
const std::string kLink = settings::kStoreLink;
// The space comes with the link, so a build without a store link expects a text that ends at the
// question mark. `kLink` has to stay above this line, because the constants of a file are
// initialised in the order they are defined.
const std::string kTail = ". Do you think you can beat it?" + (kLink.empty() ? "" : " " + kLink);

TEST(ShareText, TellsTheBestTimerResult) {
    EXPECT_EQ(share_text(0), "My best score on Stackwell is 0" + kTail);
    EXPECT_EQ(share_text(123456), "My best score on Stackwell is 123456" + kTail);
}

TEST(ShareText, ADailyGameTellsItsDateAndResultAndItsRankOnceRanked) {
    const std::string link = kLink.empty() ? "" : " " + kLink;
    // Rank 0 means not ranked yet and adds nothing, while 4 adds ", rank 4" between the points and
    // the link.
    EXPECT_EQ(daily_share_text("2027-01-02", 88, 0), "Stackwell daily 2027-01-02: 88 points per move" + link);
    EXPECT_EQ(daily_share_text("2027-01-02", 88, 4), "Stackwell daily 2027-01-02: 88 points per move, rank 4" + link);
}

TEST(ShareChannel, CommonChannelsByNumberAndAnyOtherByThePlatformsName) {
    ServiceRecord record;
    RecordingShareSheet sheet(record);
    // The delivered name stays in the sheet for all the cases. Channel 0 must still give Facebook,
    // so a known number wins over the name, and only 7, which has no fixed name, gives Postcards.
    sheet.deliver({{"channel", 7}, {"name", "Postcards"}});
    const std::pair<int, const char*> cases[] = {{0, "Facebook"}, {1, "Twitter"}, {3, "Messages"}, {4, "Mail"},
                                                 {10, "Flickr"},  {11, "Vimeo"},  {7, "Postcards"}};
    for (const auto& [channel, name] : cases) EXPECT_EQ(share_channel_name(sheet, channel), name) << channel;
}

class ShareTest : public ScreensFixture {
protected:
    // A classic game over whose buttons have all landed.
    void open_game_over(std::int64_t bestscore2 = 777) {
        make_runner(1);
        load();
        // A classic game with a score of 3000 keeps the result on the screen apart from the timer
        // best of 777, so the shared text shows which of the two was used.
        st().timermode = 0;
        st().score = 3000;
        st().moves = 10;
        st().bestscore2 = bestscore2;
        rt().start("GameOverScreen");
        frames_until([&] { return screen().first<ScoreBox>()->done == 8; });
        // Throws away what the opening itself reported, so that the next dump holds only what the
        // test causes.
        runner->dump();
    }
    void sheet_says(const char* json) { runner->share_sheet().deliver(nlohmann::json::parse(json)); }
    int share_posts(const nlohmann::json& dump) {
        int n = 0;
        // Each comparison adds 1 or 0, so other achievements posted in the same dump do not
        // disturb the count.
        for (const auto& a : dump["services"]["achievements"]) n += a["id"] == settings::kAchShare;
        return n;
    }
};

TEST_F(ShareTest, ACompletedShareEarnsTheAchievementOnceAndACancelledOneNothing) {
    open_game_over();
    tap_on<ShareButton>();
    nlohmann::json d = runner->dump();
    ASSERT_EQ(d["services"]["share"].size(), 1u);
    EXPECT_EQ(d["services"]["share"][0]["text"], "My best score on Stackwell is 777" + kTail)
        << "the best timer result, not the classic result on the screen";
    EXPECT_FALSE(d["services"]["share"][0].contains("popover"));

    sheet_says(R"({"finished": 1, "completed": 1, "channel": 3})");
    // The same answer is there to be read in all 30 frames, and taking it anew each time would
    // post and log it again and again.
    frames(30);  // the sheet goes on saying so, frame after frame
    d = runner->dump();
    EXPECT_EQ(share_posts(d), 1);
    EXPECT_EQ(d["log"], nlohmann::json::array({"Share completed successfully with Messages."}));

    tap_on<ShareButton>();
    // Finished without completed is a cancelled share. The sheet is done, but nothing may be
    // posted or logged.
    sheet_says(R"({"finished": 1, "completed": 0})");
    frames(10);
    d = runner->dump();
    EXPECT_EQ(share_posts(d), 0);
    EXPECT_TRUE(d["log"].empty());

    tap_on<ShareButton>();
    // Channel 12 has no fixed name, so the log line takes "Notes" from the answer.
    sheet_says(R"({"finished": 1, "completed": 1, "channel": 12, "name": "Notes"})");
    frames(2);
    d = runner->dump();
    EXPECT_EQ(share_posts(d), 1) << "every completed share posts again";
    EXPECT_EQ(d["log"], nlohmann::json::array({"Share completed successfully with Notes."}));
}

TEST_F(ShareTest, AShareFinishedBeforeThisGameOverIsNotReportedAgain) {
    make_runner(1);
    // The answer is in the sheet before the game over exists, and no button is tapped afterwards,
    // so the screen must tell an old result from one it asked for.
    sheet_says(R"({"finished": 1, "completed": 1, "channel": 0})");
    load();
    rt().start("GameOverScreen");
    frames(400);
    const nlohmann::json d = runner->dump();
    EXPECT_EQ(share_posts(d), 0);
    EXPECT_TRUE(d["log"].empty());
}

TEST_F(ShareTest, WithoutTheServicesTheShareIsStillLoggedButNotPosted) {
    open_game_over(0);
    // Switched off only after the screen has opened, so the share is what meets the missing
    // services. The log line must not depend on the post.
    runner->game_services().is_available = false;
    tap_on<ShareButton>();
    sheet_says(R"({"finished": 1, "completed": 1, "channel": 1})");
    frames(1);
    const nlohmann::json d = runner->dump();
    EXPECT_EQ(d["services"]["share"][0]["text"], "My best score on Stackwell is 0" + kTail);
    EXPECT_EQ(share_posts(d), 0);
    EXPECT_EQ(d["log"], nlohmann::json::array({"Share completed successfully with Twitter."}));
}

TEST_F(ShareTest, OnIosThePopoverPointsAtTheButtonInHalfUnits) {
    open_game_over();
    runner->device().system = "ios";
    tap_on<ShareButton>();
    const auto* share = screen().first<ShareButton>();
    const Box b = share->bbox();
    // The left and top edges are halved and rounded, so a left edge of 300 is expected as 150. The
    // last two numbers are expected as they stand, whatever the button's box.
    const nlohmann::json expected = {std::lround(b.left / 2), std::lround(b.top / 2), 142, 48};
    EXPECT_EQ(runner->dump()["services"]["share"][0]["popover"], expected);
}

// Every services button, on each of its screens: on Android a player who is not signed
// in is signed in first, except from the options, which open the view at once.
class ServicesButtonsTest : public ShareTest {
protected:
    // Goes through the screen twice, first as Android and then on the runner's default system.
    // `signs_in` is the state expected after the Android tap, and the view has to open there
    // either way.
    template <class Button>
    void check(const std::string& screen_kind, const char* view, bool signs_in) {
        SCOPED_TRACE(screen_kind + " " + view);
        make_runner(1);
        load();
        runner->device().system = "android";
        rt().start(screen_kind);
        // The game over's buttons must land before they can be tapped, while the other screens are
        // ready after two frames.
        if (screen_kind == "GameOverScreen")
            frames_until([&] { return screen().first<ScoreBox>()->done == 8; });
        else
            frames(2);
        runner->dump();
        tap_on<Button>();
        EXPECT_EQ(runner->game_services().signed_in(), signs_in);
        // The inner braces make one object with the key "view", so exactly one view may have
        // opened.
        EXPECT_EQ(services()["views"], nlohmann::json::array({{{"view", view}}}));
        EXPECT_EQ(screen().kind(), screen_kind) << "the view lies over the screen";

        // Elsewhere nobody is signed in by a button.
        make_runner(1);
        // The new runner drops the sign-in of the Android round, which would otherwise hide a
        // wrong one here.
        load();
        rt().start(screen_kind);
        if (screen_kind == "GameOverScreen")
            frames_until([&] { return screen().first<ScoreBox>()->done == 8; });
        else
            frames(2);
        tap_on<Button>();
        EXPECT_FALSE(runner->game_services().signed_in());
    }
};

TEST_F(ServicesButtonsTest, OneRuleOnEveryScreen) {
    check<TitleLeaderboardButton>("TitleScreen", "leaderboards", true);
    check<TitleAchievementsButton>("TitleScreen", "achievements", true);
    check<GameOverLeaderboardButton>("GameOverScreen", "leaderboards", true);
    check<GameOverAchievementsButton>("GameOverScreen", "achievements", true);
    // The options open the same two views but expect the player to remain signed out, even on
    // Android.
    check<LeaderboardOption>("TitleOptionsScreen", "leaderboards", false);
    check<AchievementsOption>("TitleOptionsScreen", "achievements", false);
}

}  // namespace
