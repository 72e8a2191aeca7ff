// The title: the play scroll into a game of the chosen mode, the other buttons, the
// once-a-run interstitial and the button touch rule.
#include "core/board_builder.hpp"
#include "kit/corner_buttons.hpp"
#include "registry/saved_game.hpp"
#include "screens/title/title_screen.hpp"
#include "support/screen_helpers.hpp"

namespace {

// The tests share one way in, open_title, and then steer the title by taps, raw touches and
// counted frames. What happened is read back from the view's position, the shared state, the log
// of service calls or the last drawn frame.
class TitleTest : public ScreensFixture {
protected:
    void open_title() {
        launch();
        run_until_screen("TitleScreen");
        runner->dump();  // forget what start-up asked of the services
    }
};

TEST_F(TitleTest, PlayScrollSlidesFiftyAFrameIntoAGameOfThatModeThatScrollsIn) {
    struct Case {
        const char* button;
        int mode;
    };
    // The title is opened anew for each mode, so the view one slide has moved does not carry over
    // into the next.
    for (const Case c : {Case{"classic", 0}, Case{"timer", 1}}) {
        SCOPED_TRACE(c.button);
        open_title();
        if (c.mode == 0) tap_on<PlayButton>(); else tap_on<TimerPlayButton>();
        EXPECT_EQ(st().timermode, c.mode);
        // The flag is still 0 while the title slides. It turns 1 later, in the game, which is what
        // the wait further down looks for.
        EXPECT_EQ(st().scroll, 0);
        // The release frame has already moved the view once.
        double last = screen().view.y;
        // The 100 only stops the loop if the title never leaves. The kind is checked before the
        // distance because the game has a view of its own, whose y is no step on from `last`.
        for (int slid = 0; slid < 100; ++slid) {
            frames(1);
            if (screen().kind() != "TitleScreen") break;
            EXPECT_DOUBLE_EQ(screen().view.y - last, title::kScrollStep);
            last = screen().view.y;
        }
        // The last frame of the title moved its view from `last` to past the end.
        EXPECT_LE(last, title::kScrollEndY) << "the game opens in the first frame past the end";
        // With the check above, this pins the very frame of the change. Were the end at 120 with
        // steps of 50, `last` would have to be 100: not yet past 120, while 150 is.
        EXPECT_GT(last + title::kScrollStep, title::kScrollEndY);
        ASSERT_EQ(screen().kind(), "GameScreen");
        EXPECT_LT(screen().view.y, 0) << "the game starts one screen above its board";
        EXPECT_TRUE(screen().exists<BoardBuilder>());
        // The mode is checked once more after the game has scrolled in, so nothing on the way in
        // may reset it.
        frames_until([&] { return st().scroll == 1; });
        EXPECT_EQ(st().timermode, c.mode);
    }
}

TEST_F(TitleTest, ASecondReleaseDuringTheScrollChangesNothing) {
    open_title();
    tap_on<PlayButton>();
    // Read after the first tap, so the step its release frame made is not counted below.
    const double y = screen().view.y;
    // The timer button slid up with the title: press it where it is now.
    tap_on<TimerPlayButton>();
    tap_on<PlayButton>();
    EXPECT_EQ(st().timermode, 0);
    // Two taps run four frames, so one scroll carries the view 4 × 50 = 200. A tap that began a
    // second scroll would make it more.
    EXPECT_DOUBLE_EQ(screen().view.y - y, 4 * title::kScrollStep) << "one scroll, 50 a frame";
}

// The touch is sent as separate events because the finger has to leave the button between press
// and release, which a tap does not do.
TEST_F(TitleTest, SlidingOffAButtonDisarmsIt) {
    open_title();
    const Vec2 at = centre_of<PlayButton>();
    rt().input(TouchBegan{at});
    frames(1);
    EXPECT_EQ(screen().first<PlayButton>()->draw, 1);
    rt().input(TouchMoved{{at.x, at.y + 300}});
    frames(1);
    EXPECT_EQ(screen().first<PlayButton>()->draw, 0);
    // Coming back with the same finger must not arm the button again, so the release that follows
    // lands on it and still starts nothing.
    rt().input(TouchMoved{at});
    frames(1);
    rt().input(TouchEnded{at});
    frames(3);
    EXPECT_EQ(screen().first<PlayButton>()->scrolling, 0);
    EXPECT_DOUBLE_EQ(screen().view.y, 0);
}

TEST_F(TitleTest, ShopServicesAndOptionsButtons) {
    open_title();
    tap_on<TitleLeaderboardButton>();
    tap_on<TitleAchievementsButton>();
    // JSON arrays compare in order, so the leaderboards must come first, and no other view may
    // have been asked for since open_title cleared the log.
    const nlohmann::json views = services()["views"];
    EXPECT_EQ(views, nlohmann::json::parse(R"([{"view":"leaderboards"},{"view":"achievements"}])"));
    EXPECT_EQ(screen().kind(), "TitleScreen");

    tap_on<TitleShopButton>();
    EXPECT_EQ(screen().kind(), "ShopScreen");
    EXPECT_EQ(st().room_prev, "TitleScreen");
    tap_on<BackButton>();
    EXPECT_EQ(screen().kind(), "TitleScreen");

    tap_on<OptionsButton>();
    EXPECT_EQ(screen().kind(), "TitleOptionsScreen");
    EXPECT_TRUE(rt().kept_kinds().empty());
}

TEST_F(TitleTest, TheInterstitialIsAskedForOnceARunAndAgainAfterARestart) {
    auto interstitials = [&] {
        // Counts the calls logged since the last reading, not a total: it gives 1, then 0 later in
        // the same run.
        int n = 0;
        const nlohmann::json ads = services()["ads"];
        for (const auto& a : ads) n += a["network"] == "interstitial" && a["call"] == "show";
        return n;
    };
    launch();
    run_until_screen("TitleScreen");
    // One frame short of the delay nothing is asked for, and one more frame brings the call, so
    // the delay is held to the exact frame.
    frames(title::kBannerDelay - 1);
    EXPECT_EQ(interstitials(), 0);
    frames(1);
    EXPECT_EQ(interstitials(), 1);
    EXPECT_EQ(st().TD, 1);

    rt().goto_screen("TitleOptionsScreen");
    frames(1);
    rt().goto_screen("TitleScreen");
    frames(30);
    EXPECT_EQ(interstitials(), 0) << "the second visit of the run asks for none";

    // The R key starts a new run, which has to wait out the full delay again.
    rt().input(KeyPressed{"R"});
    frames(1);
    run_until_screen("TitleScreen");
    frames(title::kBannerDelay);
    EXPECT_EQ(interstitials(), 1);
}

// The best score says its mode, and the play button of a mode whose game waits says so.
TEST_F(TitleTest, BestScoreLineShowsTheBestTimerResultTaggedWithItsMode) {
    SavedGame waiting;
    waiting.timermode = 1;
    waiting.columns[0] = {3, 1};
    // One entry a mode, classic first, so only the timer has a game waiting. The stream is a
    // temporary: the file is closed when the statement ends, before the title opens and looks for
    // it.
    std::ofstream(data_dir / kSavedGameFile) << saved_games_to_json({std::nullopt, waiting});
    open_title();
    // Set once the title is open, so one more frame must be drawn before the line shows it.
    st().bestscore2 = 4096;
    runner->frames(1);
    std::vector<std::string> drawn;
    // Collected in the order drawn and compared as a whole, so a stray tag on the classic button
    // would fail the test too.
    for (const DrawCommand& c : runner->last_frame().commands()) {
        if (c.type == DrawCommand::Type::Text && c.name.starts_with("best score")) drawn.push_back(c.name);
        if (c.type == DrawCommand::Type::Sprite && c.name == "spr_title_tag") drawn.push_back("tag " + std::to_string(c.frame));
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"tag 1", "tag 3", "best score: 4096"}))
        << "CONTINUE on the timer button only, TIMER over the best score";
}

}  // namespace
