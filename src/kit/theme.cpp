/*
 * Gives a screen the backdrop of the equipped look and decides which texts turn white on it.
 * apply_theme first clears what an earlier look left, then sets a plain colour, shows a picture or
 * creates a GradientBackground, so it can run again on the same screen. The gradient takes its
 * colours once, when built, but reads the view at each draw. shows_white keeps its own list of
 * dark looks, to be kept in step with the looks set here.
 */
#include "kit/theme.hpp"


#include <nlohmann/json.hpp>

#include "kit/game_state.hpp"
#include "platform/runtime.hpp"

namespace {

struct GradientColours {
    Rgb top, middle, bottom;
};

// Background 5 shades from cream through spring green to teal; 6 from pale lime
// through coral to a dusky brown.
constexpr GradientColours kGradients[2] = {
    {{254, 237, 187}, {137, 255, 90}, {26, 120, 108}},
    {{225, 234, 177}, {224, 88, 88}, {106, 74, 74}},
};

const GradientColours& gradient_colours(int look) { return kGradients[look == 6 ? 1 : 0]; }

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

}  // namespace

GradientBackground::GradientBackground(int look) : look_(look) {
    const GradientColours& c = gradient_colours(look);
    top_ = c.top;
    middle_ = c.middle;
    bottom_ = c.bottom;
    depth = kDepth;
}

void GradientBackground::on_draw(Canvas& canvas) {
    const View& v = screen().view;
    // Both halves have the middle colour at this height, so no seam shows: a view at y 100 and 800
    // high turns at 500.
    const double middle = v.y + v.h / 2;
    canvas.gradient({v.x, v.y, v.x + v.w, middle}, top_, middle_);
    canvas.gradient({v.x, middle, v.x + v.w, v.y + v.h}, middle_, bottom_);
}

void GradientBackground::describe(nlohmann::json& out) const { out["look"] = look_; }

void apply_theme(Screen& screen) {
    // Looks 5 and 6 create a new object on each call; without this removal they would pile up.
    screen.remove_all<GradientBackground>();
    screen.picture_visible = {false, false, false};
    screen.background = kWhite;
    screen.window = kBlack;
    // Picture slots do not follow the look numbers: 3 shows slot 2, 4 slot 0 and 7 slot 1.
    switch (state(screen.runtime()).bg_in_use) {
        case 1: screen.background = {37, 37, 37}; break;
        case 2: screen.background = {51, 43, 64}; break;
        case 3: screen.picture_visible[2] = true; break;
        case 4: screen.picture_visible[0] = true; break;
        case 5: screen.create<GradientBackground>(0, 0, 5); break;
        case 6: screen.create<GradientBackground>(0, 0, 6); break;
        case 7: screen.picture_visible[1] = true; break;
        case 8: screen.background = {221, 235, 241}; break;
        default: break;  // 0: the plain white above
    }
}

bool shows_white(ThemedText element, int bg) {
    const bool dark = bg == 1 || bg == 2 || bg == 7;
    switch (element) {
        case ThemedText::best_score:
        case ThemedText::game_over_header:
        case ThemedText::options_heading:
        case ThemedText::tutorial_done: return dark || bg == 3;
        case ThemedText::end_reason:
        case ThemedText::power_up_stock: return dark;
    }
    return false;
}
