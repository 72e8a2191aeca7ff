#include "core/indicators.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "art/catalogue.hpp"
#include "core/board.hpp"
#include "core/board_geometry.hpp"
#include "core/game_state.hpp"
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
constexpr int kHudDepth = -10;
// Behind the Board, which draws the score and the moves over it.
constexpr int kHudBarDepth = 110;
constexpr int kEffectDepth = -20;
constexpr int kBannerDepth = -50;
}  // namespace

void HudBar::on_create() {
    state().twozerofoureight = 0;
    sprite = "spr_hud_bar";
    frame = state().timermode == 1 ? 1 : 0;
    mask = art_mask(sprite);
    depth = kHudBarDepth;
}

void HudBar::on_draw(Canvas& canvas) {
    const View& v = screen().view;
    const art::Rgb c = art::hud_bar_colour(static_cast<int>(frame));
    const Rgb colour{c.r, c.g, c.b};
    const Box b = bbox();
    canvas.rect({v.x, b.top, b.left + 5, b.bottom}, colour, alpha);
    canvas.rect({b.right - 5, b.top, v.x + v.w, b.bottom}, colour, alpha);
    draw_self(canvas);
}

void ClockDisplay::on_create() {
    sprite = "spr_clock";
    mask = art_mask(sprite);
    depth = kHudDepth;
    visible = state().timermode == 1;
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
    // Centre the badge on the chip whose place it was given.
    x += geo::kChipW / 2;
    y += geo::kChipH / 2;
    screen().remove_all<LiftShadow>();
    GameState& s = state();
    if (s.timermode == 1) s.time += 2;
    s.time = std::min(s.time, 15);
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
    depth = kEffectDepth;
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
