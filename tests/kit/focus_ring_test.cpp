// The focus ring of the menu screens: which buttons it passes over and in what order,
// where it starts, and that Return presses the focused button as a touch would.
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

}  // namespace
