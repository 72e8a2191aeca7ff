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

namespace {
// The star lands on the counter's coin, this far from the counter's corner.
constexpr double kTargetX = 52, kTargetY = 36;
constexpr double kArrived = 21;

// Frames of flight at the star's speed from `a` to `b` before it is near enough to land.
int steps_to(Vec2 a, Vec2 b) {
    int n = 0;
    for (double d = std::hypot(b.x - a.x, b.y - a.y); d >= kArrived; d -= Star::kSpeed) ++n;
    return n;
}
}  // namespace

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
    const double tx = (counter ? counter->x : s.view.x) + kTargetX;
    const double ty = (counter ? counter->y : s.view.y) + kTargetY;
    if (steps < 0) {
        from = {x, y};
        steps = steps_to(from, {kTargetX, kTargetY});
    }
    if (flown < steps) {
        ++flown;
        const double t = static_cast<double>(flown) / (steps + 1);
        x = from.x + (tx - from.x) * t;
        y = from.y + (ty - from.y) * t;
        return;
    }
    x = tx;
    y = ty;
    s.create<Burst>(x, y, 0);
    GameState& st = state(*this);
    st.stars = add_count(st.stars, st.board_in_use == 8 ? 2 : 1);
    st.twozerofoureight += 1;
    s.create<BoardClearer>(0, 0);
    if (runtime().game_services().available()) runtime().game_services().post_achievement(settings::kAch2048, 100);
    remove();
}

void Star::describe(nlohmann::json& out) const { out["move"] = move; }
