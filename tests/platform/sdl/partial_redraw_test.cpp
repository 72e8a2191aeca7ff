// A window keeps its last picture and redraws only what changed. Over a played stretch
// (the hint, a merge chain, a refill, the Freezer and a screen change) the picture built
// from those partial redraws must equal, pixel for pixel, a whole redraw of every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "art/catalogue.hpp"
#include "assist/hint_finder.hpp"
#include "assist/power_up_buttons.hpp"
#include "core/timer_refill.hpp"
#include "platform/changed_region.hpp"
#include "platform/sdl/offscreen.hpp"
#include "support/game_fixture.hpp"

namespace {

class PartialRedrawTest : public GameFixture, public ::testing::WithParamInterface<SDL_Point> {
protected:
    Log log;
    OffscreenRenderer partial{art::catalogue(), log}, whole{art::catalogue(), log};
    PresentedFrames shown;
    int drawn = 0, drawn_in_part = 0;
    bool failed = false;

    // From now on every frame that changed is drawn both ways, at the test's output
    // size, and compared. The art is painted for that size from the start.
    void watch() {
        const double scale = std::min(GetParam().x / 640.0, GetParam().y / 1136.0);
        partial.art().rasterise(scale);
        whole.art().rasterise(scale);
        each_frame = [this] {
            shown.next() = runner->last_frame();
            if (failed || !shown.changed()) return;
            const SDL_Point size = GetParam();
            const ChangedRegion region = changed_region(shown, art::catalogue());
            replay(shown.presented(), region, art::catalogue(), partial.canvas(size.x, size.y));
            replay(shown.presented(), whole.canvas(size.x, size.y));
            ++drawn;
            drawn_in_part += !region.whole;
            const auto& a = partial.pixels();
            const auto& b = whole.pixels();
            for (std::size_t i = 0; i < a.size() && !failed; ++i)
                if (a[i] != b[i]) {
                    failed = true;
                    ADD_FAILURE() << "frame " << rt().frames() << ": pixel (" << i % partial.width() << ", "
                                  << i / partial.width() << ") is " << std::hex << a[i] << " drawn in part, " << b[i]
                                  << " drawn whole";
                }
        };
    }
};

TEST_P(PartialRedrawTest, PartialRedrawsBuildTheSamePictureAsWholeOnes) {
    ASSERT_TRUE(partial.ok()) << partial.error();
    start_game(1);
    st().pu_freezer = 3;
    watch();
    // A 4 to drop on a chain 4, 8, 16, 32 from the top down.
    lay({{1}, {4, 3, 2, 1}, {0, 5}, {}, {2}, {6, 0}});
    const Vec2 freezer = screen().first<FreezerButton>()->centre();
    tap(freezer.x, freezer.y);
    frames(30);
    start_hint_finder(screen());
    frames(5 * 60);  // the search comes 5 seconds on
    ASSERT_TRUE(screen().exists<Sparkle>());
    frames(200);  // the hint's sparkles turn, fade and bob
    move_chip(1, 2);
    frames(90);  // the chain merges, its popups and bursts play out
    owe_refill_into_column_one({0});
    frames_until([&] { return !screen().exists<TimerRefill>(); }, 300);
    frames(20);
    rt().input(KeyPressed{"Escape"});  // the options, over a paused game
    frames(60);
    EXPECT_FALSE(failed);
    EXPECT_GT(drawn_in_part, drawn / 2) << "most frames changed only in part (" << drawn_in_part << " of " << drawn << ")";
    EXPECT_EQ(rt().screen().kind(), "OptionsScreen");
}

// One pixel per design unit, and the desktop window's 720 x 1280.
INSTANTIATE_TEST_SUITE_P(Sizes, PartialRedrawTest, ::testing::Values(SDL_Point{640, 1136}, SDL_Point{720, 1280}),
                         [](const ::testing::TestParamInfo<SDL_Point>& p) {
                             return std::to_string(p.param.x) + "x" + std::to_string(p.param.y);
                         });

}  // namespace
