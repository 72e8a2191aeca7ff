/*
 * Builds the screen shown after the tutorial and animates it frame by frame. The text and the
 * button fade in on their own, while the coin holds at zero size until no chip exists on the
 * screen. The text sets `tut` in the shared game state on creation; the button's click sets it
 * again, writes the progress out and changes screen.
 */
#include "tutorial/tutorial_done.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/chip.hpp"
#include "kit/display_scaler.hpp"
#include "kit/feel.hpp"
#include "kit/game_state.hpp"
#include "kit/restart_key.hpp"
#include "kit/save_files.hpp"
#include "kit/screen_names.hpp"
#include "kit/theme.hpp"
#include "platform/runtime.hpp"

using namespace tutorial_done;

namespace {

// Asked anew at each draw, so the white variants follow `bg_in_use` if it changes.
bool white_look(const GameState& s) { return shows_white(ThemedText::tutorial_done, s.bg_in_use); }

}  // namespace

void TutorialDoneText::on_create() {
    sprite = "spr_tutorial_done";
    alpha = 0;
    state(*this).tut = 0.5;
}

void TutorialDoneText::on_frame() { alpha = std::min(1.0, alpha + kFadeStep); }

// On the dark looks the words fade in white.
void TutorialDoneText::on_draw(Canvas& canvas) {
    canvas.sprite(white_look(state(*this)) ? "spr_tutorial_done_white" : sprite, static_cast<int>(frame), x, y,
                  {xscale, yscale, angle, alpha});
}

void CoinNotice::on_create() {
    sprite = "spr_coin_notice";
    xscale = yscale = 0;
}

void CoinNotice::on_frame() {
    if (done == 0 && !screen().exists<Chip>()) {
        xscale = yscale = xscale + kGrowStep;
        // Growth takes 25 steps of 0.04: the 24th gives 0.96, the next about 1. Testing against
        // 0.99 allows for rounding, and `done` then stops the growth for good.
        if (xscale > 0.99) {
            xscale = yscale = 1;
            done = 1;
        }
    }
    rot -= kTurnStep;
    // Keeps `rot` from falling without end: -360.5 becomes -0.5, the same angle.
    if (rot < -360) rot += 360;
}

void CoinNotice::on_draw(Canvas& canvas) {
    // The label turns behind the coin: angles count counter-clockwise, so a falling
    // `rot` turns it clockwise.
    const double turn = decoration_still(runtime()) ? 0 : rot;
    canvas.sprite(white_look(state(*this)) ? "spr_coin_label_white" : "spr_coin_label", 0, x, y, {xscale, yscale, turn, alpha});
    draw_self(canvas);
}

void CoinNotice::describe(nlohmann::json& out) const {
    out["done"] = done;
    out["rot"] = rot;
}

void TutorialShopButton::on_create() {
    take_picture("spr_tutorial_shop_button", 0, 420, 120);
    alpha = 0;
}

// `accepts_press` reads this alpha: 0.96 after 24 frames still refuses, the 25th lets presses
// through.
void TutorialShopButton::on_frame() { alpha = std::min(1.0, alpha + kFadeStep); }

void TutorialShopButton::on_click() {
    GameState& s = state(*this);
    SaveFiles saves(runtime().storage());
    // An equal score is written too.
    if (s.score >= s.bestscore2) {
        s.bestscore2 = s.score;
        saves.write_best_score2(s);
    }
    saves.write_stars(s);
    s.tut = 0.5;
    saves.write_tutorial_done();
    saves.write_stars(s);
    runtime().goto_screen(screens::kShop);
}

void build_tutorial_done_screen(Screen& screen) {
    screen.create<DisplayScaler>(0, 0);
    apply_theme(screen);
    screen.create<TutorialDoneText>(kCentreX, kTextY);
    screen.create<CoinNotice>(kCentreX, kCoinY);
    screen.create<TutorialShopButton>(kCentreX, kButtonY);
    screen.create<RestartKey>(0, 0);
}
