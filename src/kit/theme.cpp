#include "kit/theme.hpp"


#include <nlohmann/json.hpp>

#include "art/catalogue.hpp"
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
    const double middle = v.y + v.h / 2;
    canvas.gradient({v.x, v.y, v.x + v.w, middle}, top_, middle_);
    canvas.gradient({v.x, middle, v.x + v.w, v.y + v.h}, middle_, bottom_);
}

void GradientBackground::describe(nlohmann::json& out) const { out["look"] = look_; }

void apply_theme(Screen& screen) {
    screen.remove_all<GradientBackground>();
    screen.picture_visible = {false, false, false};
    screen.background = kWhite;
    screen.window = kBlack;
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

bool busy_look(int bg) { return bg >= 3 && bg <= 7; }

namespace {
constexpr double kPlateHeight = 1.5;  // times the text's size

// About how wide Roboto Black sets `text` at size 1.
double text_width(std::string_view text) {
    double w = 0;
    for (const char c : text) {
        if (c >= 'A' && c <= 'Z') w += 0.68;
        else if (c >= 'a' && c <= 'z') w += 0.56;
        else if (c >= '0' && c <= '9') w += 0.57;
        else w += 0.28;
    }
    return w;
}
}  // namespace

void text_plate(Canvas& canvas, std::string_view text, double x, double y, double size, bool light_letters, int bg,
                double alpha) {
    if (!busy_look(bg)) return;
    const double h = size * kPlateHeight, cap = h / 2, scale = h / art::kTextPlateH;
    const double half = text_width(text) * size / 2;
    const art::Rgb c = light_letters ? art::kDarkPlate : art::kLightPlate;
    const int frame = light_letters ? 1 : 0;
    const SpriteDraw how{.xscale = scale, .yscale = scale, .alpha = alpha};
    canvas.sprite("spr_text_plate", frame, x - half, y, how);
    canvas.sprite("spr_text_plate", frame, x + half, y, how);
    canvas.rect({x - half, y - cap, x + half, y + cap}, Rgb{c.r, c.g, c.b}, alpha);
}

void themed_text(Canvas& canvas, ThemedText element, int bg, std::string_view text, double x, double y, double size,
                 double alpha) {
    const bool white = shows_white(element, bg);
    text_plate(canvas, text, x, y, size, white, bg, alpha);
    canvas.text(text, x, y, size, white ? Rgb{255, 255, 255} : kThemedTextColour, alpha);
}
