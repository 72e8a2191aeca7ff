// The look of the equipped background (`bg_in_use`, 0 to 8) on the screens that show
// one: a plain colour, one of the three background pictures, or a shaded gradient; and
// which texts turn white on the dark looks.
#pragma once

#include "platform/object.hpp"
#include "platform/screen.hpp"

// Two shaded halves that always cover the whole view, so the shading stays still on the
// display while the view scrolls. It lies behind every other object.
class GradientBackground : public Object {
public:
    static constexpr int kDepth = 1'000'000;

    // `look` is the background (5 or 6) whose colours it shows.
    explicit GradientBackground(int look);
    std::string_view kind() const override { return "GradientBackground"; }
    void on_draw(Canvas& canvas) override;
    void describe(nlohmann::json& out) const override;

    int look() const { return look_; }

private:
    int look_;
    Rgb top_, middle_, bottom_;
};

// Gives `screen` the look of the equipped background: removes any gradient it has,
// hides its pictures, sets white behind the objects and black around the view, then
// applies the equipped look. Screens call it when they open or resume, and the shop
// after the player equips a background.
void apply_theme(Screen& screen);

// The texts and headings that switch to white (or to their white art) on dark looks.
enum class ThemedText {
    best_score,        // "best score: " of the timer play button
    game_over_header,
    options_heading,   // "OPTIONS" / "PAUSED" over the options screens
    tutorial_done,     // the tutorial-done text and the coin notice's label
    end_reason,        // the banner saying why the game ended
    power_up_stock,    // the numbers on the power-up buttons
};

// Whether `element` shows white on background `bg_in_use`: on the dark plain looks and
// the night picture (1, 2, 7) all of them; on the sunset picture (3) only the headings
// and the best-score line, while the banner and the stock numbers keep their colour.
bool shows_white(ThemedText element, int bg_in_use);

// The colour of the themed texts that are not white.
inline constexpr Rgb kThemedTextColour{70, 69, 69};

// Whether background `bg_in_use` is a picture or a shading, whose light and dark parts
// no single text colour reads on: texts standing on it get a plate (3, 4, 5, 6, 7).
bool busy_look(int bg_in_use);

// Draws the soft plate a text of `size` stands on, centred on (x, y) and as wide as the
// text: light under dark letters, dark under light ones. Nothing on a plain look.
void text_plate(Canvas& canvas, std::string_view text, double x, double y, double size, bool light_letters,
                int bg_in_use, double alpha = 1);

// A text standing on the background: in white or the themed colour as `element` shows on
// `bg_in_use`, on its plate where the look is busy, so it reads on every background.
void themed_text(Canvas& canvas, ThemedText element, int bg_in_use, std::string_view text, double x, double y,
                 double size, double alpha = 1);
