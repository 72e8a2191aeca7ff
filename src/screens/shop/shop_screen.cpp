/*
 * Builds the shop screen and runs it through one controller. A touch or key becomes a swipe, which
 * only sets `move`; `on_frame` then slides the previews step by step, and the centred index
 * changes when `move` is back at 0. `screen_tab` decides which index a swipe works on and what is
 * laid out. Opening another tab first clears everything the old one made, then builds the new one
 * at rest.
 */
#include "screens/shop/shop_screen.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "kit/corner_buttons.hpp"
#include "kit/display_scaler.hpp"
#include "kit/restart_key.hpp"
#include "kit/save_files.hpp"
#include "kit/theme.hpp"
#include "platform/runtime.hpp"
#include "screens/shop/buy_button.hpp"
#include "screens/shop/previews.hpp"

namespace {

constexpr double kTabW = 108, kTabH = 100;
constexpr double kNeighbourScale = 0.5;

// A preview's scale follows its place during a slide: full size in the centre, half on
// the screen's edges and beyond. Between the steps of a slide it keeps what it had.
void rescale_for(ShopPreview& p) {
    const double x = p.x;
    // Outside the screen, or on its very edge, a preview counts as a neighbour.
    if (x < 1 || x > 639) {
        p.set_scale(kNeighbourScale);
        return;
    }
    // Previews rest and slide on whole multiples of 40, so the exact comparison holds. If kCentreX
    // is 320 and kDesignW 640, a preview at 280 gets 1 - 40 / 640 = 0.9375.
    const double steps = x / shop::kSlideStep;
    if (steps == std::floor(steps) && x >= 40 && x <= 600) p.set_scale(1 - std::abs(x - kCentreX) / kDesignW);
}

}  // namespace

std::optional<shop::Family> shop::family_of_tab(int tab) {
    switch (tab) {
        case kChipSetsTab: return Family::chip_sets;
        case kBoardsTab: return Family::boards;
        case kBackgroundsTab: return Family::backgrounds;
        default: return std::nullopt;
    }
}

ShopController* shop_controller(const Screen& s) { return s.first<ShopController>(); }

void show_offers_tab(Screen& s) {
    if (ShopController* shop = shop_controller(s)) shop->show_offers_tab();
}

void ShopController::on_create() {
    const GameState& s = state(*this);
    chips = s.chips_in_use;
    board = s.board_in_use;
    bg = s.bg_in_use;
    // Called directly because `screen_tab` already says offers at this point, and `open_tab` would
    // return without laying anything out.
    show_offers_tab();
}

// Items count from 0, so this is the count less one. The offers tab has no carousel and gives 0.
int ShopController::last_index(int tab) {
    if (tab == shop::kPowerUpsTab) return shop::kPowerUps - 1;
    if (const auto family = shop::family_of_tab(tab)) return shop::info(*family).count - 1;
    return 0;
}

// Any tab not named here falls to `bg`, the offers tab included, so callers must pass a goods tab.
int& ShopController::index_field(int tab) {
    switch (tab) {
        case shop::kPowerUpsTab: return pu;
        case shop::kChipSetsTab: return chips;
        case shop::kBoardsTab: return board;
        default: return bg;
    }
}

// Shares the switch above instead of repeating it. The cast is harmless because the field is only
// read.
int ShopController::index(int tab) const { return const_cast<ShopController*>(this)->index_field(tab); }

// Everything a tab lays out goes when another opens. A slide under way ends with it:
// the new tab is laid out at rest, so the buy button always acts on the centred item.
void ShopController::clear_tab() {
    Screen& s = screen();
    s.remove_all<ShopPreview>();
    s.remove_all<CarouselEffect>();
    s.remove_all<PowerUpCaption>();
    s.remove_all<Board8Caption>();
    s.remove_all<BuyButton>();
    // The offers tab's objects are kept by id: the video offer chooses the type of its button, so
    // it can't be removed by type like the rest. An id whose object has already gone is skipped.
    for (ObjectId id : {offers_content_, offers_tip_})
        if (Object* o = s.get(id)) o->remove();
    offers_content_ = offers_tip_ = ObjectId::none();
    move = 0;
    direction = 0;
}

void ShopController::show_offers_tab() {
    // Set without comparing, so this also rebuilds the offers tab when it is already open.
    screen_tab = shop::kOffers;
    clear_tab();
    offers_content_ = video_->create_free_coins_button(screen(), kCentreX, shop::kFreeCoinsY);
    offers_tip_ = screen().create<OffersTip>(kCentreX, shop::kOffersTipY).id();
}

void ShopController::open_tab(int tab) {
    // Pressing the open tab neither recentres its carousel nor cuts off a slide.
    if (tab == screen_tab) return;
    if (tab == shop::kOffers) return show_offers_tab();
    screen_tab = tab;
    const GameState& s = state(*this);
    // A look tab opens on the equipped item, whatever was centred on the last visit.
    switch (tab) {
        case shop::kChipSetsTab: chips = s.chips_in_use; price = shop::info(shop::Family::chip_sets).price; break;
        case shop::kBoardsTab: price = shop::info(shop::Family::boards).price; board = s.board_in_use; break;
        case shop::kBackgroundsTab: price = shop::info(shop::Family::backgrounds).price; bg = s.bg_in_use; break;
        default: break;  // the power-ups keep the one viewed last
    }
    // Clearing has to come first: it removes previews by type and would take the new ones too.
    clear_tab();
    lay_out_carousel(tab);
}

void ShopController::lay_out_carousel(int tab) {
    Screen& s = screen();
    const int centred = index(tab);
    for (int k = 0; k <= last_index(tab); ++k) {
        // Items stand 320 apart around the centred one. With item 2 centred, item 0 is at -320,
        // item 1 at 0, item 2 at 320 and item 3 at 640.
        ShopPreview& p = create_preview(s, tab, k, kCentreX + shop::kItemSpacing * (k - centred), shop::kCarouselY);
        p.set_scale(k == centred ? 1 : kNeighbourScale);
    }
    s.create<BuyButton>(kCentreX, shop::kBuyButtonY, tab == shop::kPowerUpsTab);
    if (tab == shop::kPowerUpsTab) s.create<PowerUpCaption>(kCentreX, shop::kCaptionY);
    if (tab == shop::kBoardsTab) s.create<Board8Caption>(kCentreX, shop::kCaptionY);
}

void ShopController::on_screen_press(Vec2 at) {
    // A touch that goes down during a slide is ignored for good; the player has to touch again to
    // swipe.
    if (video_->popup_showing(screen()) || move != 0) return;
    if (at.y > shop::kSwipeTop && at.y < shop::kSwipeBottom) press = at.x;
}

// A swipe fires while the finger moves, so lifting it earlier just drops the touch.
void ShopController::on_screen_release(Vec2) { press.reset(); }

void ShopController::on_key(std::string_view name) {
    if (video_->popup_showing(screen())) return;
    if (name == "Left") swipe(-1);
    if (name == "Right") swipe(+1);
    // -1 stands for no tab. Going left from tab 0 gives -1 and going right from tab 4 gives 5; no
    // tab has either number, so nothing is pressed at the ends.
    const int beside = name == "LeftShoulder" ? screen_tab - 1 : name == "RightShoulder" ? screen_tab + 1 : -1;
    screen().each<ShopTab>([&](ShopTab& tab) {
        if (tab.tab() == beside) tab.press_by_key();
    });
}

void ShopController::on_frame() {
    if (press) {
        const double touch_x = runtime().touch_position().x;
        // Dragging to the right brings the previous item. For a touch that began at 300, 350 is
        // not enough but 351 is.
        if (touch_x > *press + shop::kSwipeDistance) {
            // Forgetting the touch makes one drag count for one item, however far it goes on. The
            // return leaves the first step of the slide to the next frame.
            press.reset();
            return swipe(-1);
        }
        if (touch_x < *press - shop::kSwipeDistance) {
            press.reset();
            return swipe(+1);
        }
    }
    if (move != 0) slide();
}

// A swipe past either end of a carousel, on the offers tab or during a slide is dropped
// and leaves nothing pending.
void ShopController::swipe(int towards) {
    if (screen_tab == shop::kOffers || move != 0) return;
    const int at = index(screen_tab);
    // The sign is the way the pictures travel: they move right to bring in the previous item and
    // left for the next.
    if (towards < 0 && at != 0) move = shop::kItemSpacing;
    if (towards > 0 && at != last_index(screen_tab)) move = -shop::kItemSpacing;
}

void ShopController::slide() {
    // Kept in a field because `move` is 0, its sign lost, by the time `end_slide` needs it.
    direction = move > 0 ? 1 : -1;
    const double step = shop::kSlideStep * direction;
    screen().each<ShopPreview>([&](ShopPreview& p) {
        p.x += step;
        rescale_for(p);
    });
    // Twinkles and flashes travel with the previews but keep their own scale.
    screen().each<CarouselEffect>([&](CarouselEffect& e) { e.x += step; });
    move -= step;
    // A slide of 320 in steps of 40 takes 8 frames and reaches exactly 0. kItemSpacing must stay a
    // multiple of kSlideStep, or this test would never succeed and the carousel would run on.
    if (move == 0) end_slide();
}

void ShopController::end_slide() {
    // The pictures moving right (+1) means an earlier item: index 3 becomes 2.
    index_field(screen_tab) -= direction;
    if (screen_tab == shop::kPowerUpsTab) {
        // On the power-ups tab only the caption follows the item; the button's face is left alone.
        if (PowerUpCaption* caption = screen().first<PowerUpCaption>()) caption->frame = pu;
        return;
    }
    BuyButton* button = screen().first<BuyButton>();
    if (!button) return;
    // There is always a family here: `swipe` refuses the offers tab, and the power-ups have
    // returned above.
    const shop::Family family = *shop::family_of_tab(screen_tab);
    const int item = index(screen_tab);
    // Ownership is checked first, so an item not yet owned offers a purchase and an owned one
    // offers equipping unless it is in use.
    if (shop::owned(state(*this), family, item) == 0)
        button->face = BuyButton::buy;
    else
        button->face = shop::equipped(state(*this), family) == item ? BuyButton::equipped : BuyButton::equip;
}

void ShopController::describe(nlohmann::json& out) const {
    out["screen"] = screen_tab;
    out["pu"] = pu;
    out["chips"] = chips;
    out["board"] = board;
    out["bg"] = bg;
    out["price"] = price;
    out["move"] = move;
    out["press"] = press ? nlohmann::json(*press) : nlohmann::json(nullptr);
}

void ShopTab::on_create() {
    // The tab's number also picks its picture.
    take_picture("spr_shop_tabs", tab_, kTabW, kTabH);
    depth = -1;
}

bool ShopTab::accepts_press() const {
    const ShopController* shop = shop_controller(screen());
    // Without a controller the press is refused.
    return shop && !shop->video().blocking(screen());
}

void ShopTab::on_click() {
    if (ShopController* shop = shop_controller(screen())) shop->open_tab(tab_);
}

void TabHighlight::on_create() {
    sprite = "spr_shop_tab_highlight";
    // A lower depth is drawn in front, so this lies over the tabs at -1.
    depth = -2;
}

void TabHighlight::on_draw(Canvas& canvas) {
    const ShopController* shop = shop_controller(screen());
    if (!shop) return;
    // The place is read from the controller at each draw, so no one has to move the highlight when
    // a tab opens. `screen_tab` must stay within 0 to 4, the entries of this table.
    x = shop::kTabX[shop->screen_tab];
    y = shop::kTabY;
    draw_self(canvas);
}

std::function<void(Screen&)> shop_screen(std::shared_ptr<VideoOffer> video) {
    // The builder holds a share of the offer, and so does the controller, so the offer lives as
    // long as either needs it.
    return [video](Screen& s) {
        s.create<DisplayScaler>(0, 0);
        s.create<ShopController>(0, 0, video);
        s.window = {0, 0, 0};
        apply_theme(s);
        // The unlock file is read again on every visit, so the shop always shows what
        // the file holds.
        SaveFiles(s.runtime().storage()).load_unlocks(state(s.runtime()));
        s.create<OffersTab>(shop::kTabX[0], shop::kTabY);
        s.create<PowerUpsTab>(shop::kTabX[1], shop::kTabY);
        s.create<ChipSetsTab>(shop::kTabX[2], shop::kTabY);
        s.create<BoardsTab>(shop::kTabX[3], shop::kTabY);
        s.create<BackgroundsTab>(shop::kTabX[4], shop::kTabY);
        s.create<TabHighlight>(0, 0);
        s.create<ShopHeader>(0, shop::kHeaderY);
        s.create<ShopCoinCounter>(0, shop::kHeaderY);
        BackButton& back = s.create<BackButton>(0, 0);
        // Asked at the time of the press, so the back button works again as soon as the popup has
        // gone.
        back.press_blocked = [video, &s] { return video->popup_showing(s); };
        s.create<RestartKey>(0, 0);
        // Comes last because opening the popup may send the shop to its offers tab, which needs
        // the controller to exist. A player with a single coin doesn't get it.
        if (state(s.runtime()).stars < 1) video->open_popup(s);
    };
}
