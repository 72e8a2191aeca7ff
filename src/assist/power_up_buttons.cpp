/*
 * Turns touches and keys on the power-up buttons into spent stock, changed game state and drawn
 * effects. The base class carries a press through to release, then calls the subclass's use(), or
 * creates a ShopRedirect when stock() is zero. GameState is the shared ground: Freezer and Booster
 * change the clock's values, lower their count and save it at once, while the Popper just flips a
 * flag that its own frame, depth and drawing steps read back. The flag draw links press to
 * release, so a release without an accepted press does nothing.
 */
#include "assist/power_up_buttons.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <nlohmann/json.hpp>

#include "art/catalogue.hpp"
#include "assist/hint_finder.hpp"
#include "assist/shop_redirect.hpp"
#include "build_settings.hpp"
#include "core/board_builder.hpp"
#include "core/board_geometry.hpp"
#include "core/chip.hpp"
#include "kit/display_scaler.hpp"
#include "kit/feel.hpp"
#include "kit/game_state.hpp"
#include "kit/rules.hpp"
#include "kit/save_files.hpp"
#include "kit/theme.hpp"
#include "platform/json_ref.hpp"
#include "platform/runtime.hpp"
#include "platform/services.hpp"

namespace {

constexpr double kOverlayAlpha = 0.2;
constexpr double kFreezeBarAlpha = 0.6;
constexpr double kFreezeBarPerFrame = 0.71;  // the bar's right end is at 0.71 x freeze
// The stock sits in a round badge on the button's lower right corner.
constexpr double kStockX = 66, kStockY = 64;
constexpr int kEffectDepth = -20;

Rgb stock_colour(int bg_in_use) {
    return shows_white(ThemedText::power_up_stock, bg_in_use) ? Rgb{255, 255, 255} : kThemedTextColour;
}

void save_stock(Object& button, SaveFiles::PowerUp which) {
    SaveFiles(button.runtime().storage()).write_power_up(state(button), which);
}

}  // namespace

void PowerUpButton::on_create() {
    if (state(*this).timermode == 0) return remove();
    mask = {0, 0, power_ups::kButtonSize, power_ups::kButtonSize};
    depth = kButtonDepth;
    // Sets y at creation too, so the button has its lifted place before its first begin-frame
    // step.
    on_begin_frame();
}

void PowerUpButton::on_begin_frame() { y = power_ups::kButtonY + hud_lift(screen()); }

bool PowerUpButton::accepts_press() const { return !screen().exists<BoardBuilder>(); }

void PowerUpButton::on_press(Vec2) {
    if (accepts_press()) draw = 1;
}

void PowerUpButton::on_release(Vec2) {
    // A refused press leaves draw at 0, and so does a touch that slid off, so both end here
    // without spending anything.
    if (draw != 1) return;
    draw = 0;
    if (stock() > 0)
        use();
    else
        screen().create<ShopRedirect>(0, 0);
}

void PowerUpButton::on_key(std::string_view name) {
    if (!is_key(name)) return;
    // Runs both halves in one call; when accepts_press() refuses, draw stays 0 and the release is
    // ignored.
    on_press(centre());
    on_release(centre());
}

void PowerUpButton::post_achievement() const {
    GameServices& services = runtime().game_services();
    if (services.available()) services.post_achievement(settings::kAchPowerUp, 100);
}

void PowerUpButton::on_draw(Canvas& canvas) {
    draw_self(canvas);
    draw_extra(canvas);
    if (overlay_shown()) canvas.sprite("spr_pu_overlay", overlay_frame(), x, y, {1, 1, 0, kOverlayAlpha * alpha});
    // White digits on a deep badge, dark digits on a white one; wider for more digits.
    const std::string digits = std::to_string(stock());
    const Rgb ink = stock_colour(state(*this).bg_in_use);
    // Picks one of three badge widths, 0 to 2; longer numbers keep the widest and stretch it. "12"
    // gives width 1 and stretch 1, "1234" gives width 2 and stretch 4/3.
    const int width = static_cast<int>(std::min<std::size_t>(digits.size(), 3)) - 1;
    const double stretch = digits.size() > 3 ? digits.size() / 3.0 : 1;
    canvas.sprite("spr_stock_badge", (ink.r > 128 ? 3 : 0) + width, x + kStockX, y + kStockY, {stretch, 1, 0, alpha});
    canvas.text(digits, x + kStockX, y + kStockY, geo::kHudSmallTextSize, ink, alpha);
}

void PowerUpButton::describe(nlohmann::json& out) const {
    out["draw"] = draw;
    out["spin"] = spin;
}

// Freezer

bool FreezerButton::accepts_press() const { return PowerUpButton::accepts_press() && state(*this).freeze <= 0; }

int FreezerButton::stock() const { return state(*this).pu_freezer; }

void FreezerButton::use() {
    GameState& s = state(*this);
    post_achievement();
    // freeze counts frames, not seconds, hence the multiplication by the frame rate.
    if (s.freeze < 1) s.freeze += rules::kFreezerSeconds * settings::kFrameRate;
    s.pu_freezer = add_count(s.pu_freezer, -1);
    // Must follow the decrement, because the save is handed the state as it now stands.
    save_stock(*this, SaveFiles::PowerUp::freezer);
}

// Within the button's own rounded face: the bar never reaches over the Booster.
void FreezerButton::draw_extra(Canvas& canvas) const {
    const double right = kFreezeBarPerFrame * state(*this).freeze;
    // The bar's end is a screen position, so the button's x is taken off first. At x 20 with
    // freeze at 100, the end is at 71 and the share is 51/76, about 0.67.
    const double share = std::min(1.0, (right - x) / power_ups::kButtonSize);
    if (share <= 0) return;
    // Rounding up before subtracting one lets the smallest positive share show frame 0 and a full
    // share the last frame.
    const int bar = std::clamp(static_cast<int>(std::ceil(share * art::kFreezeBarFrames)) - 1, 0, art::kFreezeBarFrames - 1);
    canvas.sprite("spr_freeze_bar", bar, x, y, {1, 1, 0, kFreezeBarAlpha * alpha});
}

// Booster

int BoosterButton::stock() const { return state(*this).pu_booster; }

void BoosterButton::use() {
    GameState& s = state(*this);
    post_achievement();
    // The cap means a Booster used near a full clock adds less than its full seconds.
    s.time = std::min(s.time + rules::kBoosterSeconds, rules::kClockSeconds);
    screen().create<BoosterBurst>(geo::kSecondsX, geo::kSecondsY);
    s.pu_booster = add_count(s.pu_booster, -1);
    save_stock(*this, SaveFiles::PowerUp::booster);
}

void BoosterBurst::on_create() {
    sprite = "spr_booster_burst";
    depth = kEffectDepth;
}

void BoosterBurst::on_end_frame() {
    // From an alpha of 1 the burst lasts about 33 frames, unless it leaves the view sooner.
    alpha -= 0.03;
    xscale += 0.05;
    yscale += 0.05;
    const art::Sprite* art = art::find(sprite);
    // Measured with the scale already raised this frame, as half sizes around the centre x, y.
    const double half_w = (art ? art->w : 0) * xscale / 2, half_h = (art ? art->h : 0) * yscale / 2;
    const View& v = screen().view;
    const Box drawn{x - half_w, y - half_h, x + half_w, y + half_h};
    const bool in_view = drawn.overlaps({v.x, v.y, v.x + v.w, v.y + v.h});
    if (alpha < 0.01 || !in_view) remove();
}

void BoosterBurst::describe(nlohmann::json& out) const { out["scale"] = json_number(xscale); }

// Popper

int PopperButton::stock() const { return state(*this).pu_popper; }

void PopperButton::use() {
    GameState& s = state(*this);
    // A second use disarms the Popper; neither direction touches the stock.
    s.pop = s.pop == 0 ? 1 : 0;
}

bool PopperButton::overlay_shown() const { return draw == 1 || state(*this).pop == 1; }

void PopperButton::on_frame() {
    if (state(*this).pop != 1) return;
    // Repeated each frame while armed, so a finder started meanwhile is removed as well.
    screen().remove_all<HintFinder>();  // no hint while the player picks a chip to pop
    spin = (spin + 1) % 360;
}

// Depth is settled after every other handler of the frame, so a refill that the Board
// starts in its end-of-frame step already sends the button back among the HUD.
void PopperButton::on_end_frame() {
    // The chip markers are drawn by this button, so its depth decides whether they too lie in
    // front.
    depth = state(*this).pop == 1 && !screen().exists<BoardBuilder>() ? kArmedDepth : kButtonDepth;
}

void PopperButton::on_draw(Canvas& canvas) {
    PowerUpButton::on_draw(canvas);
    if (state(*this).pop != 1) return;
    // Armed: a ring that breathes round the button, since green on green barely shows.
    const bool still = decoration_still(runtime());
    // Swings between 1 at spin 0 and 0.6 at spin 30. The 60-frame period divides 360, so spin's
    // wrap to 0 causes no jump.
    const double breath = still ? 1 : 0.8 + 0.2 * std::cos(spin * 2 * std::numbers::pi / 60);
    canvas.sprite("spr_pu_armed_ring", 0, x, y, {1, 1, 0, breath * alpha});
    const double turn = still ? 0 : spin;
    screen().each<Chip>([&](Chip& chip) {
        const Vec2 c = chip.centre();
        canvas.sprite("spr_sparkle", 0, c.x, c.y, {1, 1, turn, alpha, false});
    });
}
