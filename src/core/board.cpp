#include "core/board.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "art/catalogue.hpp"
#include "build_settings.hpp"
#include "core/board_builder.hpp"
#include "core/board_clearer.hpp"
#include "core/board_geometry.hpp"
#include "core/board_hooks.hpp"
#include "core/chip.hpp"
#include "core/indicators.hpp"
#include "core/score_achievements.hpp"
#include "core/slots.hpp"
#include "core/star.hpp"
#include "core/timer_refill.hpp"
#include "kit/display_scaler.hpp"
#include "kit/feel.hpp"
#include "kit/game_state.hpp"
#include "kit/rules.hpp"
#include "kit/save_files.hpp"
#include "kit/screen_names.hpp"
#include "kit/theme.hpp"
#include "platform/audio.hpp"
#include "platform/json_ref.hpp"
#include "platform/runtime.hpp"
#include "platform/services.hpp"

namespace {

constexpr Rgb kHudText{255, 255, 255};
constexpr Rgb kFrozenText{0, 229, 255};
// The last seconds: the digits turn red and beat once a second, swelling at each tick.
constexpr int kHurrySeconds = 5;
constexpr Rgb kHurryText{255, 59, 48};
constexpr double kBeatSwell = 0.3;
constexpr int kBeatFrames = 15;

}  // namespace

Board::Board() {
    mask = {0, 0, geo::kBoardW, geo::kBoardH};
    depth = 100;
}

void Board::on_create() {
    GameState& s = state(*this);
    s.time = rules::kClockSeconds;
    s.moves = 0;
    s.multi = 1;
    take_look();
}

// Back from the shop or the options: the equipped board and background again.
void Board::on_resume() {
    take_look();
    apply_theme(screen());
}

void Board::take_look() {
    const int b = state(*this).board_in_use;
    sprite = b == 0 ? "spr_board_default" : "spr_boards";
    frame = b == 0 ? 0 : b - 1;
}

void Board::on_key(std::string_view name) {
    // A testing aid: nine 2048s at once. Only the headless runner's scripts have it.
    if (name == "Up" && runtime().testing_keys()) state(*this).twozerofoureight = 9;
}

void Board::on_screen_press(Vec2 at) {
    GameState& s = state(*this);
    Screen& sc = screen();
    if (s.pop == 2) {  // this press has just popped a chip: spend the Popper
        s.pu_popper = add_count(s.pu_popper, -1);
        SaveFiles(runtime().storage()).write_power_up(s, SaveFiles::PowerUp::popper);
        s.pop = 0;
        return;
    }
    if (at.y < geo::kBoardTop) return;
    if (board_hooks().restart_hint) board_hooks().restart_hint(sc);
    if (sc.exists<Star>() || sc.exists<TimerRefill>() || sc.exists<BoardClearer>() || sc.exists<RefusalBanner>() ||
        canpress == 0 || sc.exists<BoardBuilder>())
        return;

    const int column = geo::column_at(at.x);
    if (select.is_zero()) {
        if (column < 0) return;
        Chip* chip = slot_chip(sc, column);
        if (!chip) return;
        select = chip->id();
        sc.create<LiftShadow>(chip->x, chip->y, chip->sprite, chip->level);
        chip->startx = chip->x;
        chip->depth = Chip::kLiftedDepth;
        prev = chip->id();
        runtime().audio().play("lift");
        return;
    }
    if (column < 0) return;
    if (drop == kWaiting) {
        if (Chip* chip = sc.get<Chip>(select)) drop_into(*chip, column);
    } else if (drop == kIdleOrRising) {
        queued = column;  // still rising: dropped the moment it is up; the latest tap counts
    }
}

void Board::drop_into(Chip& chip, int column) {
    chip.x = geo::kColumnLeft[column];
    drop = kFalling;
    runtime().audio().play("drop");
    state(*this).moves2 += 1;
}

void Board::on_end_frame() {
    post_score_achievements();
    if (state(*this).timermode == 1) refill_trigger();
    if (canpress == 1)
        lift_machine();
    else
        classic_end();
}

void Board::post_score_achievements() {
    GameServices& services = runtime().game_services();
    if (!services.available()) return;
    for (std::size_t k = 0; k < kScoreAchievements.size(); ++k) {
        const ScoreAchievement& a = kScoreAchievements[k];
        if (state(*this).score > a.above && this->*kScoreFlags[k].flag == 0) {
            services.post_achievement(a.id, 100);
            this->*kScoreFlags[k].flag = 1;
        }
    }
}

// Every lift that reached the lift row owes one refill once the lift is over.
void Board::refill_trigger() {
    Screen& sc = screen();
    if (now == 1 && drop == kIdleOrRising && !sc.exists<TimerRefill>()) {
        sc.create<TimerRefill>(0, 0);
        now = 0;
    }
    if (now == 0 && drop == kWaiting) now = 1;
}

void Board::lift_machine() {
    Screen& sc = screen();
    if (drop == kLanded) {
        refresh_slots(sc);
        select = ObjectId{};
        drop = kIdleOrRising;
        queued = -1;
        state(*this).multi = 1;
        runtime().audio().play("tap");
        return;
    }
    Chip* chip = sc.get<Chip>(select);
    if (!chip) return;
    if (drop == kIdleOrRising) {
        if (chip->y > geo::kLiftRowY) {
            chip->y -= geo::kLiftStep;
            if (chip->y < geo::kLiftRowY) {
                chip->y = geo::kLiftRowY;
                drop = kWaiting;
            }
        }
        return;
    }
    // A drop tapped during the rise goes now, in the first frame the chip waits, just as
    // a tap in this frame would: the refill trigger has seen the chip up.
    if (drop == kWaiting && queued >= 0) drop_into(*chip, std::exchange(queued, -1));
    if (drop == kFalling) fall(*chip);
}

void Board::fall(Chip& chip) {
    Screen& sc = screen();
    GameState& s = state(*this);
    const int column = geo::column_of(chip.x);
    Chip* t = column >= 0 ? slot_chip(sc, column) : nullptr;
    i = t ? t->id() : ObjectId::none();

    if (!t) {  // an empty column: fall to the floor
        sc.remove_all<LiftShadow>();
        if (sc.place_free(chip, 0, geo::kLiftStep)) {
            chip.y += geo::kLiftStep;
        } else {
            sc.move_down_to_contact(chip);
            s.moves += 1;
            drop = kLanded;
        }
        return;
    }
    const bool own_column = t == &chip;
    if (!own_column && t->level == chip.level) t->solid = false;
    const bool allowed = own_column || (t->y > geo::kRoomAboveY && t->level >= chip.level) ||
                         (t->y == geo::kTopRowY && t->level == chip.level);
    if (!allowed) {
        refuse(t->y == geo::kTopRowY);
        return;
    }
    sc.remove_all<LiftShadow>();
    if (sc.place_free(chip, 0, geo::kLiftStep)) {
        chip.y += geo::kLiftStep;
        return;
    }
    sc.move_down_to_contact(chip);
    if (std::lround(chip.x) != std::lround(chip.startx)) s.moves += 1;
    drop = kLanded;
    chip.startx = chip.x;
    if (!own_column && !t->solid) merge(chip, *t);
}

void Board::refuse(bool column_full) {
    Screen& sc = screen();
    drop = kWaiting;
    if (!sc.exists<RefusalBanner>())
        sc.create<RefusalBanner>(0, 0, column_full ? "spr_refusal_full" : "spr_refusal_smaller");
    runtime().audio().play("refusal");
    buzz(runtime(), feel::kRefusalBuzz);
}

// The lifted chip `s` has come to rest in the place of `t`, a chip of its own level.
void Board::merge(Chip& s, Chip& t) {
    Screen& sc = screen();
    s.level += 1;
    const ObjectId s_id = s.id();
    if (s.level == rules::kTopLevel) celebrate_2048(sc, s.centre(), state(*this).timermode == 1 ? ObjectId::none() : s_id);
    if (state(*this).timermode == 1 && s.level == rules::kTopLevel) {
        sc.create<Star>(s.centre().x, s.centre().y);
        s.remove();
        refresh_slots(sc);
    }
    sc.create<Burst>(t.centre().x, t.centre().y, burst_colour(t.level));
    t.remove();
    Chip* merged = sc.get<Chip>(s_id);
    if (!merged) return;
    Chip* below = sc.touching<Chip>(*merged, 0, 90);
    if (!below) return;
    if (const int k = geo::column_of(below->x); k >= 0) state(*this).slot[k] = below->id();
    if (below->level == merged->level) {
        below->solid = false;
        drop = kFalling;
    }
}

// A classic game is won: hold the winning chip in view, fade everything, then leave.
void Board::classic_end() {
    wait += 1;
    if (wait <= 80) return;
    screen().each<Object>([](Object& o) {
        o.alpha = std::max(0.0, o.alpha - 0.05);
        if (o.alpha < 1e-9) o.alpha = 0;
    });
    if (alpha == 0) {
        state(*this).dead = 0;
        leave_screen();
    }
}

void Board::leave_screen() { x = -5 * screen().width; }

void Board::on_outside() { runtime().goto_screen(screens::kGameOver); }

void Board::on_alarm(int index) {
    if (index == kClockAlarm) tick();
}

void Board::tick() {
    Screen& sc = screen();
    GameState& s = state(*this);
    if (wait >= 1) return arm_clock(10);
    if (s.freeze > 0) return arm_clock(30);
    if (sc.exists<Star>() || sc.exists<BoardClearer>() || sc.exists<BoardBuilder>()) return arm_clock(10);
    arm_clock(settings::kFrameRate);
    s.time -= 1;
    if (s.time < 0) {
        s.dead = 1;
        runtime().goto_screen(screens::kGameOver);
    }
}

void Board::on_draw(Canvas& canvas) {
    Screen& sc = screen();
    GameState& s = state(*this);
    const double hud = hud_lift(sc);  // the score bar's texts go with the bar
    draw_self(canvas);
    if (!sc.exists<NewBestBadge>() && s.score > s.bestscore2) {
        // A first game has no best to beat: the badge keeps the best in step, unseen.
        const bool beaten = s.bestscore2 > 0;
        sc.create<NewBestBadge>(geo::kNewBestX, geo::kNewBestY + hud).visible = beaten;
        sc.create<Burst>(geo::kNewBestX, geo::kNewBestY + hud, 0).visible = beaten;
    }
    if (sc.exists<NewBestBadge>()) s.bestscore2 = s.score;
    canvas.text(std::to_string(s.score), geo::kScoreX, geo::kScoreY + hud, geo::kHudTextSize, kHudText, alpha);
    if (s.timermode == 0) {
        canvas.text(std::to_string(s.moves), geo::kSecondX, geo::kSecondY + hud, geo::kHudTextSize, kHudText, alpha);
        return;
    }
    canvas.text(std::to_string(s.bestscore2), geo::kSecondX, geo::kSecondY + hud, geo::kHudTextSize, kHudText, alpha);
    // The seconds read like the power-up counts beside them: white on the dark looks.
    const Rgb clock_text = shows_white(ThemedText::power_up_stock, s.bg_in_use) ? Rgb{255, 255, 255} : kThemedTextColour;
    const bool hurry = s.freeze <= 0 && s.time <= kHurrySeconds;
    const double since_tick = settings::kFrameRate - alarm[kClockAlarm];
    const double beat = hurry && since_tick >= 0 && since_tick < kBeatFrames ? 1 - since_tick / kBeatFrames : 0;
    canvas.text(std::to_string(s.time), geo::kSecondsX, geo::kSecondsY + hud, geo::kHudTextSize * (1 + kBeatSwell * beat),
                s.freeze > 0 ? kFrozenText : hurry ? kHurryText : clock_text, alpha);
}

// The Freezer runs down with the frames the game runs, not with the frames drawn, so it
// waits with the clock under an overlay.
void Board::on_begin_frame() {
    GameState& s = state(*this);
    if (s.freeze > 0) s.freeze -= 1;
}

void Board::describe(nlohmann::json& out) const {
    const Screen& sc = screen();
    out["select"] = json_ref(sc, select);
    out["drop"] = drop;
    out["canpress"] = canpress;
    out["wait"] = wait;
    out["now"] = now;
    out["queued"] = queued;
    out["prev"] = json_ref(sc, prev);
    out["i"] = json_ref(sc, i);
    out["clock"] = alarm[kClockAlarm];
    for (const ScoreFlag& f : kScoreFlags) out[f.name] = this->*f.flag;
}
