/*
 * Offers the How to play page once from a running game: offer_how_to_play checks the game state,
 * spends the offer and puts up a button, which counts its frames, then fades and removes itself
 * unless a click opens the page first.
 */
#include "tutorial/how_to_play_notice.hpp"

#include <nlohmann/json.hpp>

#include "kit/game_state.hpp"
#include "kit/save_files.hpp"
#include "kit/screen_names.hpp"
#include "platform/runtime.hpp"

namespace {
constexpr double kScale = 0.55;  // the options' How to play button, small
constexpr double kFadeStep = 0.05;
}  // namespace

void HowToPlayNotice::on_create() {
    take_picture("spr_option_buttons", 5, 460 * kScale, 104 * kScale);
    xscale = yscale = kScale;
}

void HowToPlayNotice::on_frame() {
    if (++shown < kShownFrames) return;
    alpha -= kFadeStep;
    if (alpha <= 0) remove();
}

void HowToPlayNotice::on_click() {
    state(*this).room_prev = screens::kGame;
    runtime().goto_screen(screens::kHowToPlay, true);  // the game waits, as for the options
    remove();
}

void HowToPlayNotice::describe(nlohmann::json& out) const {
    Button::describe(out);
    out["shown"] = shown;
}

void offer_how_to_play(Screen& game) {
    GameState& s = state(game.runtime());
    if (s.timermode != 0 || s.howto != 1 || s.tut < 1) return;
    // Spent and saved before the button exists, so a notice left to fade is not offered again.
    s.howto = 0;
    SaveFiles(game.runtime().storage()).write_how_to_play_offered();
    game.create<HowToPlayNotice>(HowToPlayNotice::kX, HowToPlayNotice::kY);
}
