// The title: the play scroll into a game of the chosen mode, the other buttons, the
// once-a-run interstitial and the button touch rule.
#include <fstream>

#include "art/catalogue.hpp"
#include "core/board_builder.hpp"
#include "platform/sdl/offscreen.hpp"
#include "kit/corner_buttons.hpp"
#include "registry/saved_game.hpp"
#include "screens/title/title_screen.hpp"
#include "support/screen_helpers.hpp"

namespace {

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
    for (const Case c : {Case{"classic", 0}, Case{"timer", 1}}) {
        SCOPED_TRACE(c.button);
        open_title();
        if (c.mode == 0) tap_on<PlayButton>(); else tap_on<TimerPlayButton>();
        EXPECT_EQ(st().timermode, c.mode);
        EXPECT_EQ(st().scroll, 0);
        // The release frame has already moved the view once.
        double last = screen().view.y;
        for (int slid = 0; slid < 100; ++slid) {
            frames(1);
            if (screen().kind() != "TitleScreen") break;
            EXPECT_DOUBLE_EQ(screen().view.y - last, title::kScrollStep);
            last = screen().view.y;
        }
        // The last frame of the title moved its view from `last` to past the end.
        EXPECT_LE(last, title::kScrollEndY) << "the game opens in the first frame past the end";
        EXPECT_GT(last + title::kScrollStep, title::kScrollEndY);
        ASSERT_EQ(screen().kind(), "GameScreen");
        EXPECT_LT(screen().view.y, 0) << "the game starts one screen above its board";
        EXPECT_TRUE(screen().exists<BoardBuilder>());
        frames_until([&] { return st().scroll == 1; });
        EXPECT_EQ(st().timermode, c.mode);
    }
}

TEST_F(TitleTest, ASecondReleaseDuringTheScrollChangesNothing) {
    open_title();
    tap_on<PlayButton>();
    const double y = screen().view.y;
    // The timer button slid up with the title: press it where it is now.
    tap_on<TimerPlayButton>();
    tap_on<PlayButton>();
    EXPECT_EQ(st().timermode, 0);
    EXPECT_DOUBLE_EQ(screen().view.y - y, 4 * title::kScrollStep) << "one scroll, 50 a frame";
}

TEST_F(TitleTest, SlidingOffAButtonDisarmsIt) {
    open_title();
    const Vec2 at = centre_of<PlayButton>();
    rt().input(TouchBegan{at});
    frames(1);
    EXPECT_EQ(screen().first<PlayButton>()->draw, 1);
    rt().input(TouchMoved{{at.x, at.y + 300}});
    frames(1);
    EXPECT_EQ(screen().first<PlayButton>()->draw, 0);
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
        int n = 0;
        const nlohmann::json ads = services()["ads"];
        for (const auto& a : ads) n += a["network"] == "interstitial" && a["call"] == "show";
        return n;
    };
    launch();
    run_until_screen("TitleScreen");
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
    std::ofstream(data_dir / kSavedGameFile) << saved_games_to_json({std::nullopt, waiting});
    open_title();
    st().bestscore2 = 4096;
    runner->frames(1);
    std::vector<std::string> drawn;
    for (const DrawCommand& c : runner->last_frame().commands()) {
        if (c.type == DrawCommand::Type::Text && c.name.starts_with("best score")) drawn.push_back(c.name);
        if (c.type == DrawCommand::Type::Sprite && c.name == "spr_title_tag") drawn.push_back("tag " + std::to_string(c.frame));
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"tag 1", "tag 3", "best score: 4096"}))
        << "CONTINUE on the timer button only, TIMER over the best score";
}

// The plates that make the title's words read on every background leave its layout as
// it was: on the 640 x 1136 view the tagline's letters stay within y 366-394 and the
// best-score line's within x 215-425, y 890-930.
TEST_F(TitleTest, TheTaglineAndTheBestScoreKeepTheirPlaceOnEveryBackground) {
    struct Word {
        const char* text;
        Box within;
    };
    const Word words[] = {{"MERGE YOUR WAY TO 2048", {0, 366, 640, 394}}, {"best score: 0", {215, 890, 425, 930}}};
    for (int bg = 0; bg <= 8; ++bg) {
        SCOPED_TRACE(testing::Message() << "background " << bg);
        std::ofstream(data_dir / "cu.ini") << "[u]\nbgiu=" << bg << "\n";
        open_title();
        runner->frames(1);
        const DisplayList& frame = runner->last_frame();
        for (const Word& w : words) {
            // The letters are the pixels that the text alone changes.
            DisplayList without;
            without.begin(frame.view, frame.background, frame.window);
            for (const DrawCommand& c : frame.commands())
                if (c.type != DrawCommand::Type::Text || c.name != w.text) replay(c, without);
            Log log;
            OffscreenRenderer with_it(art::catalogue(), log), bare(art::catalogue(), log);
            with_it.draw(frame);
            bare.draw(without);
            Box letters{1e9, 1e9, -1e9, -1e9};
            // Far enough round the place it must keep to catch any letter that strays.
            const int from = static_cast<int>(w.within.top) - 40, to = static_cast<int>(w.within.bottom) + 40;
            for (int y = from; y < to; ++y)
                for (int x = 0; x < with_it.width(); ++x)
                    if (with_it.pixel(x, y) != bare.pixel(x, y)) {
                        letters.left = std::min<double>(letters.left, x);
                        letters.top = std::min<double>(letters.top, y);
                        letters.right = std::max<double>(letters.right, x + 1);
                        letters.bottom = std::max<double>(letters.bottom, y + 1);
                    }
            ASSERT_LT(letters.left, letters.right) << w.text << " shows";
            EXPECT_GE(letters.left, w.within.left) << w.text;
            EXPECT_LE(letters.right, w.within.right) << w.text;
            EXPECT_GE(letters.top, w.within.top) << w.text;
            EXPECT_LE(letters.bottom, w.within.bottom) << w.text;
        }
    }
}

}  // namespace
