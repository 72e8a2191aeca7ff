// Recorded frames: a window draws a frame only when its picture differs from the one on
// the display, and a board nobody touches draws the same picture frame after frame.
#include <gtest/gtest.h>

#include "build_settings.hpp"
#include "platform/display_list.hpp"
#include "support/game_fixture.hpp"

namespace {

void record(DisplayList& list, const std::string& score, double chip_y = 912, Rgb background = {255, 255, 255}) {
    list.begin(View{}, background, {0, 0, 0});
    list.sprite("spr_board_default", 0, 20, 232, {});
    list.sprite("spr_chip_set0", 3, 40, chip_y, {});
    list.text(score, 180, 110, 40, {255, 255, 255}, 1, Align::Centre);
    list.end();
}

TEST(PresentedFrames, DrawsOnlyWhatChangedOrWhatTheDisplayLost) {
    PresentedFrames frames;
    struct Step {
        const char* what;
        std::string score;
        double chip_y;
        Rgb background;
        bool invalidate;
        bool drawn;
    };
    const Step steps[] = {
        {"the first frame", "0", 912, {255, 255, 255}, false, true},
        {"the same picture again", "0", 912, {255, 255, 255}, false, false},
        {"and again", "0", 912, {255, 255, 255}, false, false},
        {"a number changes", "8", 912, {255, 255, 255}, false, true},
        {"a chip moves", "8", 877, {255, 255, 255}, false, true},
        {"the colour behind changes", "8", 877, {0, 0, 0}, false, true},
        {"still again", "8", 877, {0, 0, 0}, false, false},
        {"the window was exposed", "8", 877, {0, 0, 0}, true, true},
        {"and then nothing", "8", 877, {0, 0, 0}, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.invalidate) frames.invalidate();
        record(frames.next(), s.score, s.chip_y, s.background);
        EXPECT_EQ(frames.changed(), s.drawn);
        ASSERT_EQ(frames.presented().commands().size(), 3u);
        EXPECT_EQ(frames.presented().commands()[2].name, s.score) << "the last frame drawn is the one shown";
    }
}

// The lists reuse their entries; what a sprite left in one must not make a later
// rectangle in it differ from the same rectangle recorded afresh.
TEST(PresentedFrames, EqualFramesAreEqualWhateverTheirEntriesHeldBefore) {
    DisplayList used, fresh;
    used.begin(View{}, {255, 255, 255}, {0, 0, 0});
    used.sprite("spr_chip_set0", 3, 40, 912, {.xscale = 2, .angle = 30, .alpha = 0.5});
    used.text("2048", 180, 110, 40, {255, 255, 255}, 1, Align::Left);
    used.end();
    for (DisplayList* list : {&used, &fresh}) {
        list->begin(View{}, {255, 255, 255}, {0, 0, 0});
        list->rect({0, 0, 640, 1136}, {0, 0, 0}, 0.5);
        list->gradient({0, 0, 640, 100}, {1, 2, 3}, {4, 5, 6}, 1);
        list->end();
    }
    EXPECT_TRUE(used == fresh);
}

class IdleBoardTest : public GameFixture {};

// Frames keep running, since the rules count them; but between two clock ticks nothing
// on a dealt board changes what the player sees.
TEST_F(IdleBoardTest, UntouchedBoardDrawsTheSamePictureFrameAfterFrame) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "classic" : "timer");
        start_game(mode);
        frames(5);
        const DisplayList before = runner->last_frame();
        frames(settings::kFrameRate / 2);
        EXPECT_TRUE(before == runner->last_frame());
    }
}

}  // namespace
