/*
 * A tap here is a press and a release with no leave between them: draw carries that state, and a
 * release without it does nothing.
 */
#include "core/coin_counter.hpp"

#include <nlohmann/json.hpp>

#include "kit/game_state.hpp"
#include "kit/screen_names.hpp"
#include "platform/runtime.hpp"

void CoinCounter::on_create() {
    if (state(*this).timermode == 0) return remove();
    sprite = "spr_coin_counter";
    mask = {0, 0, 120, 80};  // a fingertip tall on the narrowest phone
    depth = -12;
    // Puts it in its corner at once, without waiting for the next frame to begin.
    on_begin_frame();
}

// It hangs at the top-left corner of whatever the display shows.
void CoinCounter::on_begin_frame() {
    const View v = screen().safe_view();
    x = v.x;
    y = v.y;
}

void CoinCounter::on_release(Vec2) {
    if (draw != 1) return;
    draw = 0;
    // Stored before the switch, while screen() is still the one being left.
    state(*this).room_prev = screen().kind();
    runtime().goto_screen(screens::kShop, true);
}

void CoinCounter::on_draw(Canvas& canvas) {
    draw_self(canvas);
    if (draw == 1) canvas.sprite(sprite, 0, x, y, {1, 1, 0, 0.2 * alpha, true});
    canvas.text(std::to_string(state(*this).stars), x + 54, y + 24, 30, {255, 255, 255}, alpha, Align::Left);
}

void CoinCounter::describe(nlohmann::json& out) const { out["draw"] = draw; }
