#include "assist/hint_finder.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <nlohmann/json.hpp>

#include "assist/power_up_buttons.hpp"
#include "build_settings.hpp"
#include "core/board_geometry.hpp"
#include "core/chip.hpp"
#include "core/slots.hpp"
#include "kit/feel.hpp"
#include "kit/game_state.hpp"
#include "platform/json_ref.hpp"
#include "platform/runtime.hpp"

namespace {

// Every resting chip lies below this line and a lifted chip waits above it, so a merge
// hint may start at the lifted chip but never ends on it.
constexpr double kMergeTargetBelowY = 320;
// An empty column is marked just under the floor, on the column's centre line.
constexpr double kEmptyColumnMarkY = geo::kFloorY + geo::kChipH / 2;
// With the clock this low the reminder points at the power-ups that give time.
constexpr int kLowTime = 8;
constexpr int kSparkleDepth = -25;
// The hint's arrow hangs this far above its sparkle's centre and bobs this far.
constexpr double kArrowAbove = 78, kArrowBob = 6;
constexpr int kFlashDepth = PowerUpButton::kButtonDepth - 1;

std::vector<int> columns_in_order() {
    std::vector<int> out(geo::kColumns);
    std::iota(out.begin(), out.end(), 1);
    return out;
}

// Lays a reminder over a button, if the button is on the screen.
void flash(Screen& screen, const PowerUpButton* button) {
    if (button) screen.create<PowerUpFlash>(button->x, button->y, std::string(button->flash_sprite()));
}

}  // namespace

void HintFinder::on_create() { alarm[kBeatAlarm] = 5 * settings::kFrameRate; }

void HintFinder::on_alarm(int) {
    if (highlight_pending())
        second_highlight();
    else
        search();
}

void HintFinder::search() {
    Screen& sc = screen();
    if (sc.count<Chip>() < 2) return remove();
    remind();

    Rng& rng = runtime().rng();
    hint_list = columns_in_order();
    rng.shuffle(hint_list);
    check_list = columns_in_order();
    rng.shuffle(check_list);

    // Merges first: each source in the drawn order, onto the lowest-numbered column
    // whose resting top has the same level.
    const Chip* source = nullptr;
    for (const int s : hint_list) {
        const Chip* top = slot_chip(sc, s - 1);
        if (!top) continue;
        for (int t = 1; t <= geo::kColumns && !source; ++t) {
            if (t == s) continue;
            const Chip* target = slot_chip(sc, t - 1);
            if (target && target->level == top->level && target->y > kMergeTargetBelowY) {
                source = top;
                hint = target->id();
            }
        }
        if (source) break;
    }
    // Then moves into an empty column or onto a higher chip, in a fresh order per source.
    for (const int s : hint_list) {
        if (source) break;
        const Chip* top = slot_chip(sc, s - 1);
        if (!top) continue;
        rng.shuffle(check_list);
        for (const int t : check_list) {
            if (t == s) continue;
            const Chip* target = slot_chip(sc, t - 1);
            if (!target || target->level > top->level) {
                source = top;
                if (target)
                    hint = target->id();
                else
                    hint_column = t;
                break;
            }
        }
    }

    if (!source) {  // nothing to show: idle until a board touch restarts the finder
        hint_list.clear();
        check_list.clear();
        return;
    }
    const Vec2 at = source->centre();
    sc.create<Sparkle>(at.x, at.y);
    alarm[kBeatAlarm] = kHighlightDelay;
}

// At most one button flashes per search: the Popper when the top row is taken, the
// time-giving power-ups when the clock runs low, otherwise any of the three.
void HintFinder::remind() {
    Screen& sc = screen();
    GameState& s = state(*this);
    Rng& rng = runtime().rng();
    int top_row = 0;
    sc.each<Chip>([&](const Chip& c) {
        if (c.y == geo::kTopRowY) ++top_row;
    });
    s.almostdead = top_row;
    if (s.almostdead > 0) flash(sc, sc.first<PopperButton>());
    if (!sc.exists<PowerUpFlash>() && s.time < kLowTime) {
        if (rng.range(0, 1) == 0)
            flash(sc, sc.first<FreezerButton>());
        else
            flash(sc, sc.first<BoosterButton>());
    }
    if (!sc.exists<PowerUpFlash>()) {
        switch (rng.range(0, 2)) {
            case 0: flash(sc, sc.first<FreezerButton>()); break;
            case 1: flash(sc, sc.first<BoosterButton>()); break;
            default: flash(sc, sc.first<PopperButton>()); break;
        }
    }
}

void HintFinder::second_highlight() {
    Screen& sc = screen();
    if (hint_column > 0) {
        sc.create<Sparkle>(geo::kColumnLeft[hint_column - 1] + geo::kChipW / 2, kEmptyColumnMarkY, Sparkle::Mark::drop);
    } else if (const Chip* target = sc.get<Chip>(hint)) {  // unless it merged away meanwhile
        const Vec2 at = target->centre();
        sc.create<Sparkle>(at.x, at.y, Sparkle::Mark::drop);
    }
    hint = ObjectId{};
    hint_column = 0;
    hint_list.clear();
    check_list.clear();
    alarm[kBeatAlarm] = kNextSearchDelay;
}

void HintFinder::describe(nlohmann::json& out) const {
    out["hint"] = hint_column > 0 ? nlohmann::json(hint_column) : json_ref(screen(), hint);
    if (!hint_list.empty()) out["hint_list"] = hint_list;
    if (!check_list.empty()) out["check_list"] = check_list;
    // The two waits of the finder, as they stand: the one not running reads -1.
    out["search"] = highlight_pending() ? -1 : alarm[kBeatAlarm];
    out["highlight"] = highlight_pending() ? alarm[kBeatAlarm] : -1;
}

void start_hint_finder(Screen& screen) {
    screen.remove_all<HintFinder>();
    screen.create<HintFinder>(0, 0);
}

void restart_hint_finder(Screen& screen) {
    if (screen.exists<HintFinder>()) start_hint_finder(screen);
}

void Sparkle::on_create() {
    sprite = "spr_sparkle";
    depth = kSparkleDepth;
}

void Sparkle::on_frame() {
    angle += 2;
    alpha -= 1.0 / 120;
    if (alpha < 0) remove();
}

void Sparkle::on_draw(Canvas& canvas) {
    // Still for a player who asked for less motion: unturned, and the arrow unbobbing.
    const bool still = decoration_still(runtime());
    canvas.sprite(sprite, static_cast<int>(frame), x, y, {xscale, yscale, still ? 0 : angle, alpha});
    const double age = (1 - alpha) * 120, bob = still ? 0 : kArrowBob * std::sin(age * 0.2);
    const bool drop = mark == Mark::drop;
    // The arrow stays bright while the sparkle fades, then goes with it.
    canvas.sprite("spr_hint_arrow", drop ? 1 : 0, x, y - kArrowAbove + (drop ? bob : -bob),
                  {1, 1, 0, std::min(1.0, alpha * 2)});
}

void Sparkle::describe(nlohmann::json& out) const { out["mark"] = mark == Mark::drop ? "drop" : "lift"; }

void PowerUpFlash::on_create() { depth = kFlashDepth; }

void PowerUpFlash::on_frame() {
    alpha -= 0.01;
    if (alpha < 0) remove();
}

void PowerUpFlash::describe(nlohmann::json& out) const { out["picture"] = sprite; }
