#include "core/indicators.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "art/catalogue.hpp"
#include "core/board.hpp"
#include "core/board_geometry.hpp"
#include "kit/display_scaler.hpp"
#include "kit/game_state.hpp"
#include "kit/rules.hpp"
#include "kit/theme.hpp"
#include "platform/json_ref.hpp"
#include "platform/runtime.hpp"

namespace {
// The touch box of a picture drawn at (x, y) with the catalogue's origin.
Box art_mask(std::string_view name) {
    if (const art::Sprite* s = art::find(name))
        return {static_cast<double>(-s->ox), static_cast<double>(-s->oy), static_cast<double>(s->w - s->ox),
                static_cast<double>(s->h - s->oy)};
    return {};
}
// Behind the Board, which draws the score and the moves over it.
constexpr int kHudBarDepth = 110;
// Behind the Board too, which draws the seconds on the clock's plate.
constexpr int kClockDepth = 105;
constexpr int kEffectDepth = -20;
// Between the Board (100) and the chips (0): in front of the board, behind every chip.
constexpr int kBurstDepth = 50;
constexpr int kGlowDepth = 60;
// A multiplier badge starts with its centre this far above the top of the chip's place.
constexpr double kBadgeLift = 30;
// The glow of a 2048 breathes once every kGlowPeriod frames and fades after kGlowFrames.
constexpr int kGlowPeriod = 40, kGlowFrames = 150;
constexpr int kBannerDepth = -50;
}  // namespace

void HudBar::on_create() {
    state(*this).twozerofoureight = 0;
    sprite = "spr_hud_bar";
    frame = state(*this).timermode == 1 ? 1 : 0;
    mask = art_mask(sprite);
    depth = kHudBarDepth;
    on_begin_frame();
}

// The score bar, the clock and the power-ups hang at the top of a taller view.
void HudBar::on_begin_frame() { y = hud_lift(screen()); }

void HudBar::on_draw(Canvas& canvas) {
    const View& v = screen().view;
    const art::Rgb c = art::hud_bar_colour(static_cast<int>(frame));
    const Rgb colour{c.r, c.g, c.b};
    const Box b = bbox();
    canvas.rect({v.x, b.top, b.left + 5, b.bottom}, colour, alpha);
    canvas.rect({b.right - 5, b.top, v.x + v.w, b.bottom}, colour, alpha);
    // The bar's colour runs on up under the notch.
    const double notch = screen().inset_top;
    if (notch > 0) canvas.rect({v.x, b.top - notch, v.x + v.w, b.top + 5}, colour, alpha);
    draw_self(canvas);
}

void ClockDisplay::on_create() {
    sprite = "spr_clock";
    mask = art_mask(sprite);
    depth = kClockDepth;
    visible = state(*this).timermode == 1;
    on_begin_frame();
}

// The deep plate behind white digits and behind the frozen clock's cyan; the light one
// behind dark or red digits. The background may change in the shop while the game waits.
void ClockDisplay::on_begin_frame() {
    y = geo::kClockY + hud_lift(screen());
    const GameState& s = state(*this);
    frame = shows_white(ThemedText::power_up_stock, s.bg_in_use) || s.freeze > 0 ? 1 : 0;
}

void NewBestBadge::on_create() {
    sprite = "spr_new_best";
    mask = art_mask(sprite);
    depth = kEffectDepth;
}

void MultiplierPopup::on_create() {
    sprite = "spr_multiplier";
    mask = art_mask(sprite);
    depth = kEffectDepth;
    // Above the place it was given, so the chip that the merge made stays in view.
    x += geo::kChipW / 2;
    y -= kBadgeLift;
    screen().remove_all<LiftShadow>();
    GameState& s = state(*this);
    if (s.timermode == 1) s.time += rules::kMergeBonusSeconds;
    s.time = std::min(s.time, rules::kClockSeconds);
}

void MultiplierPopup::on_begin_frame() {
    alpha -= 0.01;
    if (alpha < 0.01) remove();
}

void MultiplierPopup::on_frame() { y -= 1; }

void MultiplierPopup::describe(nlohmann::json& out) const { out["frame"] = static_cast<int>(frame); }

void Burst::on_create() {
    sprite = "spr_burst";
    frame = color;
    mask = art_mask(sprite);
    depth = kBurstDepth;
}

void Burst::on_end_frame() {
    alpha -= 0.03;
    xscale += 0.05;
    yscale += 0.05;
    if (alpha < 0.01) remove();
}

void Burst::describe(nlohmann::json& out) const {
    out["color"] = color;
    out["scale"] = json_number(xscale);
}

void GoldGlow::on_create() {
    sprite = "spr_gold_glow";
    depth = kGlowDepth;
    alpha = 0;
}

void GoldGlow::on_frame() {
    ++age;
    double fade_with = 1;  // the glow of a chip fades with it at the end of a game
    if (const Object* c = screen().get<Object>(chip)) {
        x = c->centre().x;
        y = c->centre().y;
        fade_with = c->alpha;
    } else if (!chip.is_none()) {
        return remove();  // the 2048 has gone
    }
    // A glow left where a coin star flew off is short: a new board falls in there.
    const int frames = chip.is_none() ? kGlowFrames / 3 : kGlowFrames;
    const double fade_out = std::clamp((frames - age) / 25.0, 0.0, 1.0);
    alpha = std::min(1.0, age / 8.0) * fade_out * fade_with;
    if (age >= frames) remove();
}

void GoldGlow::on_draw(Canvas& canvas) {
    const double breath = 0.5 - 0.5 * std::cos(age * 2 * std::numbers::pi / kGlowPeriod);
    const double scale = 0.8 + 0.25 * breath;
    canvas.sprite(sprite, 0, x, y, {scale, scale, age * 0.6, alpha * (0.75 + 0.25 * breath), false});
}

void celebrate_2048(Screen& screen, Vec2 at, ObjectId chip) { screen.create<GoldGlow>(at.x, at.y, chip); }

LiftShadow::LiftShadow(std::string chip_sprite, int chip_frame) {
    sprite = std::move(chip_sprite);
    frame = chip_frame;
    alpha = 0.4;
    depth = 1;
}

void LiftShadow::on_frame() {
    const Board* board = screen().first<Board>();
    if (!board || board->select.is_zero()) remove();
}

RefusalBanner::RefusalBanner(std::string notice) {
    sprite = std::move(notice);
    depth = kBannerDepth;
}

void RefusalBanner::on_create() {
    mask = art_mask(sprite);
    const Screen& s = screen();
    xstart = s.width / 2;
    x = xstart + s.width / 2 + 200;
    y = s.height / 2;
}

void RefusalBanner::on_begin_frame() {
    if (move == 1) {
        x -= 30;
        if (x < xstart) {
            x = xstart;
            move = 0;
        }
    }
    if (fade > 0) {
        x -= fade;
        fade += 10;
    }
}

void RefusalBanner::on_screen_press(Vec2) {
    if (fade < 1) fade = 1;
}

void RefusalBanner::describe(nlohmann::json& out) const {
    out["xstart"] = json_number(xstart);
    out["move"] = move;
    out["fade"] = json_number(fade);
    out["notice"] = sprite;
}
