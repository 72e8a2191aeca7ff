/*
 * Waits on an alarm, then moves a fixed distance each frame towards the counter. Arrival does
 * everything at once: burst, payment, BoardClearer, achievement and its own removal.
 */
#include "core/star.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "build_settings.hpp"
#include "core/board_clearer.hpp"
#include "core/coin_counter.hpp"
#include "core/indicators.hpp"
#include "kit/game_state.hpp"
#include "platform/runtime.hpp"
#include "platform/services.hpp"

void Star::on_create() {
    state(*this).slot.fill(ObjectId::none());
    sprite = "spr_star";
    mask = {-36, -36, 36, 36};
    depth = -30;
    alarm[0] = settings::kFrameRate / 2 - 15;
}

void Star::on_frame() {
    frame = std::min(9.0, frame + 0.2);  // the animation plays once and holds its last frame
    if (move != 1) return;
    Screen& s = screen();
    const CoinCounter* counter = s.first<CoinCounter>();
    // Without a counter on screen the star flies to where the counter sits.
    const double tx = (counter ? counter->x : s.view.x) + 52;
    const double ty = (counter ? counter->y : s.view.y) + 36;
    const double dx = tx - x, dy = ty - y;
    const double distance = std::hypot(dx, dy);
    // The limit lies just above one step of 20, so a step cannot overshoot: from 30 away the star
    // moves to 10 away, and the next frame snaps it onto the target. It also keeps the division
    // clear of a zero distance.
    if (distance >= 21) {
        x += dx / distance * kSpeed;
        y += dy / distance * kSpeed;
        return;
    }
    x = tx;
    y = ty;
    s.create<Burst>(x, y, 0);
    GameState& st = state(*this);
    // Board 8 pays two stars, any other board one.
    st.stars = add_count(st.stars, st.board_in_use == 8 ? 2 : 1);
    st.twozerofoureight += 1;
    s.create<BoardClearer>(0, 0);
    if (runtime().game_services().available()) runtime().game_services().post_achievement(settings::kAch2048, 100);
    remove();
}

void Star::describe(nlohmann::json& out) const { out["move"] = move; }
