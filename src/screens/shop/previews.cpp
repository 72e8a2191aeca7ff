/*
 * Draws the items of the shop's carousels and the decorations around them. `create_preview` picks
 * the class for a tab and item; the controller then scales and moves the object, and each draw
 * paints the picture first and the class's own layer (lock, sample chips or count) over it.
 * Ownership, uses and the coin balance are read from the game state at every draw, so nothing has
 * to be told about a purchase. The gold board's alarm spawns short-lived stars that the controller
 * slides along with the previews, while the header and the coin counter place themselves against
 * the view at the start of each frame.
 */
#include "screens/shop/previews.hpp"

#include <nlohmann/json.hpp>

#include "art/catalogue.hpp"
#include "kit/feel.hpp"
#include "platform/runtime.hpp"
#include "platform/services.hpp"
#include "screens/shop/catalogue.hpp"
#include "screens/shop/shop_screen.hpp"

namespace {

using shop::Family;

constexpr Rgb kWhite{255, 255, 255};

// The gold stars stand on a 3 x 3 grid this far apart (times the preview's scale).
constexpr double kStarStep = 96;
constexpr int kGoldStarFrame = 9;  // the star picture at rest, with its glint
constexpr int kStarPositions = 9;
constexpr int kFirstTwinkleMin = 30, kFirstTwinkleMax = 40;
constexpr int kTwinkleMin = 10, kTwinkleMax = 25;
// Amounts per frame, like the flash's fade below.
constexpr double kTwinkleFade = 0.03, kTwinkleGrowth = 0.05;
constexpr double kFlashFade = 0.09;
constexpr int kManyUses = 100;  // from here on the count is shortened

// The item's index is used as the frame of this picture, so the frames must follow the catalogue's
// order.
const char* picture_of(Family family) {
    switch (family) {
        case Family::chip_sets: return "spr_shop_chip_sets";
        case Family::boards: return "spr_shop_boards";
        case Family::backgrounds: break;
    }
    return "spr_shop_backgrounds";
}

const char* lock_of(Family family) {
    switch (family) {
        case Family::chip_sets: return "spr_shop_lock_chips";
        case Family::boards: return "spr_shop_lock_board";
        case Family::backgrounds: break;
    }
    return "spr_shop_lock_background";
}

// Each item gets a kind of its own: board 8 becomes "BoardPreview8".
std::string preview_kind(Family family, int index) {
    switch (family) {
        case Family::chip_sets: return "ChipSetPreview" + std::to_string(index);
        case Family::boards: return "BoardPreview" + std::to_string(index);
        case Family::backgrounds: break;
    }
    return "BackgroundPreview" + std::to_string(index);
}

std::string power_up_kind(shop::PowerUp which) { return std::string(shop::power_up_action(which)) + "Preview"; }

}  // namespace

ShopPreview::ShopPreview(std::string kind, std::string picture, int picture_frame) : kind_(std::move(kind)) {
    sprite = std::move(picture);
    frame = picture_frame;
}

// Subclasses add their layer through `draw_over`, which runs last so that it covers the picture.
void ShopPreview::on_draw(Canvas& canvas) {
    draw_self(canvas);
    draw_over(canvas);
}

LookPreview::LookPreview(Family family, int index)
    : ShopPreview(preview_kind(family, index), picture_of(family), index), family_(family), index_(index) {}

// The sample chips come before the lock, so the lock of a board not yet owned lies over them.
void LookPreview::draw_over(Canvas& canvas) {
    if (family_ == Family::boards) draw_sample_chips(canvas);
    if (shop::owned(state(*this), family_, index_) == 0)
        canvas.sprite(lock_of(family_), 0, x, y, {xscale, yscale});
}

// A board is shown with a few chips in it, in the chip set the player has equipped.
void LookPreview::draw_sample_chips(Canvas& canvas) const {
    const std::string chips = "spr_chip_set" + std::to_string(state(*this).chips_in_use);
    const art::ShopBoardChips sample = art::shop_board_chips();
    // Offsets and sizes shrink with the board: at scale 0.5 a chip 100 to the right of the middle
    // is drawn 50 to the right, at half its sample size. The chip's level picks the frame.
    for (const art::ShopBoardChip& c : sample.chips)
        canvas.sprite(chips, c.level, x + c.x * xscale, y + c.y * yscale,
                      {sample.scale * xscale, sample.scale * yscale, 0, alpha});
}

void LookPreview::describe(nlohmann::json& out) const {
    out["index"] = index_;
    out["owned"] = shop::owned(state(*this), family_, index_);
}

void GoldBoardPreview::on_create() { alarm[kTwinkleAlarm] = runtime().rng().range(kFirstTwinkleMin, kFirstTwinkleMax); }

Vec2 GoldBoardPreview::star_point(int position) const {
    // Turns a position into a column `i` and a row `j`, each -1, 0 or 1. Position 5 gives (0, 0),
    // the centre; position 6 gives (1, 0), which is 96 to the right at full scale and 48 at half
    // scale. The position must be 1 to 9.
    const int i = (position - 1) % 3 - 1, j = (position - 1) / 3 - 1;
    return {x + kStarStep * xscale * i, y + kStarStep * yscale * j};
}

// The stars go first so that the board covers their inner parts. The base draw then still reaches
// `LookPreview::draw_over`, which adds the chips and the lock.
void GoldBoardPreview::on_draw(Canvas& canvas) {
    for (int position = 1; position <= kStarPositions; ++position) {
        const Vec2 at = star_point(position);
        canvas.sprite("spr_star", kGoldStarFrame, at.x, at.y, {xscale, yscale});
    }
    ShopPreview::on_draw(canvas);
}

// The round of nine is kept in the record (`shopstars`), so a round goes on where it
// left off when the player comes back to the boards tab.
void GoldBoardPreview::on_alarm(int) {
    // A reference, so taking a star off the list changes the record itself.
    std::vector<int>& order = state(*this).shopstars;
    // A new round is shuffled only once the last one is used up. Rounds are shuffled
    // independently, so the star that ends one may also begin the next.
    if (order.empty()) {
        order = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        runtime().rng().shuffle(order);
    }
    const int position = order.front();
    order.erase(order.begin());
    const Vec2 at = star_point(position);
    // The twinkle starts at the board's present scale, so it matches a half-size neighbour too.
    screen().create<StarTwinkle>(at.x, at.y, xscale);
    alarm[kTwinkleAlarm] = runtime().rng().range(kTwinkleMin, kTwinkleMax);
}

// The enum's value doubles as the picture's frame, so the two orders must agree.
PowerUpPreview::PowerUpPreview(shop::PowerUp which)
    : ShopPreview(power_up_kind(which), "spr_shop_power_ups", static_cast<int>(which)), which_(which) {}

void PowerUpPreview::draw_over(Canvas& canvas) {
    const int count = shop::uses(state(*this), which_);
    const double s = xscale;
    // "99+" is wider than two digits, so its scale drops by a fixed 0.2: text size 32 instead of
    // 40 in the centre, 12 instead of 20 on a half-size neighbour.
    const double text_scale = count >= kManyUses ? s - 0.2 : s;
    canvas.text(uses_text(count), x + shop::kCountDx * s, y + shop::kCountDy * s, shop::kTextSize * text_scale,
                kWhite, alpha);
}

std::string uses_text(int count) { return count >= kManyUses ? "99+" : std::to_string(count); }

ShopPreview& create_preview(Screen& s, int tab, int k, double x, double y) {
    if (tab == shop::kPowerUpsTab) return s.create<PowerUpPreview>(x, y, static_cast<shop::PowerUp>(k));
    // The power-ups have been dealt with above, so the tab must be 2, 3 or 4 here: `family_of_tab`
    // gives no value for any other, and the result is used unchecked.
    const Family family = *shop::family_of_tab(tab);
    // Board 8 is the gold board and needs the class with the stars.
    if (family == Family::boards && k == 8) return s.create<GoldBoardPreview>(x, y);
    return s.create<LookPreview>(x, y, family, k);
}

void StarTwinkle::on_create() {
    sprite = "spr_star";
    frame = kGoldStarFrame;
    depth = -5;
}

void StarTwinkle::on_frame() {
    // From full alpha the star lasts about 33 frames, growing by some 1.65 in scale on the way.
    alpha -= kTwinkleFade;
    if (!decoration_still(runtime())) {  // it fades where it is for a player who asked for less motion
        xscale += kTwinkleGrowth;
        yscale += kTwinkleGrowth;
    }
    const View& v = screen().view;
    // Only the star's centre is tested. A slide can carry it off the view before it has faded, and
    // it is removed then.
    const bool in_view = x >= v.x && x <= v.x + v.w && y >= v.y && y <= v.y + v.h;
    if (alpha < 0.01 || !in_view) remove();
}

void BuyFlash::on_create() {
    sprite = background_ ? "spr_shop_flash_background" : "spr_shop_flash_goods";
    depth = -6;
}

void BuyFlash::on_frame() {
    // From full alpha this leaves 0.01 after 11 frames and goes below zero on the 12th, which
    // removes the flash.
    alpha -= kFlashFade;
    if (alpha < 0) remove();
}

void PowerUpCaption::on_create() {
    sprite = "spr_shop_power_up_captions";
    // The controller changes this frame only when a slide ends, so the caption has to start on the
    // power-up viewed last, which need not be the first.
    if (const ShopController* shop = shop_controller(screen())) frame = shop->pu;
}

void Board8Caption::on_create() { sprite = "spr_shop_board8_caption"; }

// The caption follows `board`, which changes only when a slide ends: it stays while the
// carousel slides away from the gold board and shows when a slide arrives at it.
void Board8Caption::on_draw(Canvas& canvas) {
    const ShopController* shop = shop_controller(screen());
    if (shop && shop->board == 8) draw_self(canvas);
}

void ShopCoinCounter::on_create() {
    sprite = "spr_shop_coin_counter";
    depth = -10;
    // Sets `x` at once, so the counter has its place before its first frame begins.
    on_begin_frame();
}

void OffersTip::on_draw(Canvas& canvas) {
    draw_self(canvas);
    // The card's coins stand for these families, in this order.
    constexpr shop::Family kPriced[3] = {shop::Family::chip_sets, shop::Family::boards, shop::Family::backgrounds};
    constexpr Rgb kPriceInk{70, 58, 140};
    // The card's top left corner, from which the price positions are measured. With the card at
    // (320, 790) it is (60, 510).
    const double left = x - 260, top = y - 280;
    // The prices come from the catalogue, so the card follows a change there. Each number starts 6
    // units past its coin.
    for (int k = 0; k < 3; ++k)
        canvas.text(std::to_string(shop::info(kPriced[k]).price), left + art::kOffersPriceX[k] + art::kOffersCoinR + 6,
                    top + art::kOffersPriceY, 30, kPriceInk, alpha, Align::Left);
}

void ShopCoinCounter::on_begin_frame() {
    const View& v = screen().view;
    // Worked out anew each frame because the view can change. A view from 0 to 640 puts the
    // counter at 380 and the middle of the balance at 553.
    x = v.x + v.w - shop::kCoinCounterW;
}

void ShopCoinCounter::on_draw(Canvas& canvas) {
    draw_self(canvas);
    canvas.text(std::to_string(state(*this).stars), x + shop::kCoinTextOffset, y, 1.3 * shop::kTextSize, kWhite, alpha);
}

void ShopHeader::on_create() {
    sprite = "spr_shop_header";
    depth = -10;
    on_begin_frame();
    // Reported on creation and not in `on_begin_frame`, so one header counts as one view.
    runtime().analytics().screen_view("shop");
}

void ShopHeader::on_begin_frame() { x = screen().view.x; }
