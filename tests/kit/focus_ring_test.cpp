// The focus ring of the menu screens: which buttons it passes over and in what order,
// where it starts, and that Return presses the focused button as a touch would.
#include "art/catalogue.hpp"
#include "kit/focus_ring.hpp"
#include "kit/button.hpp"
#include "screens/gameover/game_over_screen.hpp"
#include "services/offers.hpp"
#include "support/screen_helpers.hpp"

namespace {

// The helpers turn the ring and its focused object into kind names, so an expectation compares
// plain strings and a mismatch prints which button was out of place.
class FocusRingTest : public ScreensFixture {
protected:
    // The pointer is dereferenced unchecked, so a screen that holds a FocusRing has to be running
    // before this, order() or focused() is called.
    FocusRing& ring() { return *screen().first<FocusRing>(); }
    std::vector<std::string> order() {
        std::vector<std::string> kinds;
        for (const Button* b : ring().order()) kinds.emplace_back(b->kind());
        return kinds;
    }
    // The focus is looked up in the screen again on each call, and a lookup that finds no object
    // reads as "none".
    std::string focused() {
        const Object* o = screen().get(ring().focus);
        return o ? std::string(o->kind()) : "none";
    }
    // One frame follows the key, so the caller sees the state after the press has been handled.
    void key(const char* name) {
        rt().input(KeyPressed{name});
        frames(1);
    }
};

TEST_F(FocusRingTest, TheTitleAndTheGameOverInReadingOrderStartingOnTheMainAction) {
    struct Case {
        const char* screen;
        int timermode;
        std::vector<std::string> order;
        const char* first;
    };
    // One list serves both modes of the game over, so timermode 0 and 1 must give the same buttons
    // in the same order.
    const std::vector<std::string> kGameOver = {"NewGameButton", "GameOverLeaderboardButton",
                                                "GameOverAchievementsButton", "HomeButton", "ShareButton",
                                                "GameOverOfferButton"};
    const Case cases[] = {
        {"TitleScreen", 0,
         {"OptionsButton", "PlayButton", "TimerPlayButton", "TitleShopButton", "TitleLeaderboardButton",
          "TitleAchievementsButton"},
         "PlayButton"},
        {"GameOverScreen", 0, kGameOver, "NewGameButton"},
        {"GameOverScreen", 1, kGameOver, "NewGameButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " mode " + std::to_string(c.timermode));
        // A new runner per case keeps the previous screen's focus out of the next one, and the
        // state is set before start() so that the screen opens with it.
        make_runner(1);
        load();
        st().timermode = c.timermode;
        st().moves = 3;
        rt().start(c.screen);
        frames(600);  // the game over's buttons have dropped in
        EXPECT_EQ(order(), c.order);
        EXPECT_EQ(focused(), c.first);
    }
}

TEST_F(FocusRingTest, APopupTakesTheKeysAndTheRingWaitsUntilItHasGone) {
    // The shop entered with no coins offers a video at once; the buttons under it refuse.
    for (const char* answer : {"Escape", "Return"}) {
        SCOPED_TRACE(answer);
        make_runner(1);
        load();
        st().stars = 0;
        rt().start("ShopScreen", rt().game().start_services);
        frames(5);
        ASSERT_TRUE(screen().exists<VideoOfferPopup>());
        EXPECT_TRUE(order().empty());
        EXPECT_EQ(focused(), "none");
        key(answer);
        const VideoOfferPopup* offer = screen().first<VideoOfferPopup>();
        if (std::string(answer) == "Escape") {
            EXPECT_EQ(offer->popup_state, VideoOfferPopup::closing) << "turned down, as by a touch beside it";
            // Closing takes some frames: the popup still exists right after the key, and the ring
            // has a focus again once it has gone.
            frames(60);
            EXPECT_FALSE(screen().exists<VideoOfferPopup>());
            EXPECT_EQ(focused(), "FreeCoinsButton");
        } else {
            EXPECT_EQ(offer->show, 1) << "taken, as by a touch on it";
        }
    }
}

// The ring takes the shape of what it marks: a circle round a round button, a pill round
// a pill, a rounded square round a shop tab; it is never a square box round a disc.
TEST_F(FocusRingTest, TheRingIsShapedAsWhatItMarks) {
    struct Case {
        const char* screen;
        const char* button;
        double corner;  // the corner radius the ring follows, at its middle line
    };
    constexpr double kOut = 7;  // the ring's middle line stands this far out
    const Case cases[] = {
        {"TitleScreen", "TitleShopButton", 60 + kOut},
        {"TitleScreen", "PlayButton", 68 + kOut},
        {"TitleScreen", "OptionsButton", 40 + kOut},
        {"ShopScreen", "ChipSetsTab", 22 + kOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        make_runner(1);
        load();
        rt().start(c.screen);
        frames(5);
        key("Tab");  // the player is on the keys: the ring shows
        for (int n = 0; n < 12 && focused() != c.button; ++n) key("Tab");
        ASSERT_EQ(focused(), c.button);
        const Box box = screen().get(ring().focus)->bbox();
        std::vector<double> radii;
        double longest_bar = 0;
        for (const DrawCommand& d : runner->last_frame().commands()) {
            if (d.type == DrawCommand::Type::Sprite && d.name == "spr_focus_arc")
                radii.push_back(art::kFocusArcMin + art::kFocusArcStep * (d.frame / 4));
            if (d.type == DrawCommand::Type::Rect && d.colour == Rgb{255, 201, 40})
                longest_bar = std::max({longest_bar, d.box.right - d.box.left, d.box.bottom - d.box.top});
        }
        ASSERT_EQ(radii.size(), 4u) << "four rounded corners";
        for (double r : radii) EXPECT_NEAR(r, c.corner, art::kFocusArcStep);
        const double w = box.right - box.left + 2 * kOut, h = box.bottom - box.top + 2 * kOut;
        EXPECT_NEAR(longest_bar, std::max(w, h) - 2 * radii[0], 1) << "the straight parts join the corners";
    }
}

}  // namespace
