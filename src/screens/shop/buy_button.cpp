#include "screens/shop/buy_button.hpp"

#include <utility>

#include <nlohmann/json.hpp>

#include "kit/save_files.hpp"
#include "kit/theme.hpp"
#include "platform/audio.hpp"
#include "platform/runtime.hpp"
#include "platform/services.hpp"
#include "screens/shop/previews.hpp"
#include "screens/shop/shop_screen.hpp"

namespace {
constexpr double kW = 360, kH = 116;
constexpr double kPriceTextScale = 1.4;
}  // namespace

void BuyButton::on_create() {
    take_picture(power_ups_ ? "spr_shop_power_up_buy" : "spr_shop_buy_button", 0, kW, kH);
}

// Without a controller, or while its video blocks the screen, no press is accepted.
bool BuyButton::accepts_press() const {
    const ShopController* shop = shop_controller(screen());
    return shop && !shop->video().blocking(screen());
}

// A release counts whether or not the press began here: only the tab's own steps need
// the button armed, and the coins are saved either way.
void BuyButton::on_release(Vec2) {
    ShopController* shop = shop_controller(screen());
    if (!shop) return;
    if (draw == 1) {
        draw = 0;
        runtime().audio().play("tap");
        // Pressing the equipped item ends here, before close(), so nothing is written or posted
        // for it.
        if (!act(*shop)) return;
    }
    close();
}

bool BuyButton::act(ShopController& shop) {
    // Power-ups are sorted out first because they have no look family and their path ignores the
    // face.
    if (shop.screen_tab == shop::kPowerUpsTab) {
        act_on_power_up(shop);
        return true;
    }
    if (face == equipped) return false;
    act_on_look(shop);
    return true;
}

void BuyButton::act_on_look(ShopController& shop) {
    // The tab is read once: the offers path below switches the shop to its offers tab
    // and removes this button, and the steps after it must not depend on either.
    const int tab = shop.screen_tab;
    const shop::Family family = *shop::family_of_tab(tab);
    const int item = shop.index(tab);
    GameState& s = state(*this);
    if (face == equip) {
        face = equipped;
        shop::equip(s, family, item);
        SaveFiles(runtime().storage()).write_unlocks(s);
    } else if (shop.price <= s.stars) {
        const bool bought = saved_buy([&](GameState& after) {
            shop::equip(after, family, item);
            shop::grant(after, family, item);
            after.stars -= shop.price;
        });
        if (bought) {
            face = equipped;
            screen().create<BuyFlash>(kCentreX, shop::kCarouselY, family == shop::Family::backgrounds);
            if (const auto action = shop::purchase_action(family, item))
                runtime().analytics().event(shop::info(family).category, *action);
        }
    } else {
        offer_free_coins(shop);
        SaveFiles(runtime().storage()).write_unlocks(s);
    }
    // The equipped background shows at once; after a refusal it is simply applied again.
    if (tab == shop::kBackgroundsTab) apply_theme(screen());
}

void BuyButton::act_on_power_up(ShopController& shop) {
    const auto which = static_cast<shop::PowerUp>(shop.pu);
    if (state(*this).stars >= shop::kBundlePrice) {
        const bool bought = saved_buy([&](GameState& after) {
            after.stars -= shop::kBundlePrice;
            shop::add_uses(after, which, shop::kBundleUses);
        });
        if (bought) runtime().analytics().event("Powerups", shop::power_up_action(which));
    } else {
        offer_free_coins(shop);
        SaveFiles(runtime().storage()).write_unlocks(state(*this));
    }
}

bool BuyButton::saved_buy(const std::function<void(GameState&)>& change) {
    GameState after = state(*this);
    change(after);
    // The unlock record goes first, and the coins (close()) only after it: a buy stopped
    // between the two can only give the item away, never take coins for nothing.
    if (!SaveFiles(runtime().storage()).write_unlocks(after)) {
        runtime().device().show_message(kBuyNotSaved);
        return false;
    }
    state(*this) = std::move(after);
    return true;
}

void BuyButton::offer_free_coins(ShopController& shop) {
    if (shop.video().can_show(screen()))
        shop.video().open_popup(screen());
    else
        shop.show_offers_tab();
}

void BuyButton::close() {
    SaveFiles(runtime().storage()).write_stars(state(*this));
    GameServices& services = runtime().game_services();
    if (!services.available()) return;
    for (shop::Family family : {shop::Family::boards, shop::Family::chip_sets, shop::Family::backgrounds})
        if (shop::collection_complete(state(*this), family))
            services.post_achievement(shop::info(family).achievement, 100);
}

void BuyButton::on_draw(Canvas& canvas) {
    // The power-up picture has a single frame in use, whereas for looks the face value is the
    // frame number.
    const int picture_frame = power_ups_ ? 0 : face;
    const SpriteDraw how{xscale, yscale, angle, alpha};
    canvas.sprite(sprite, picture_frame, x, y, how);
    if (!power_ups_ && face == buy) {
        if (const ShopController* shop = shop_controller(screen()))
            canvas.text(std::to_string(shop->price), x, y, kPriceTextScale * shop::kTextSize, {255, 255, 255}, alpha);
    }
    // Drawn last, so the faint white copy lies over the price as well as the picture while the
    // button is held.
    if (draw == 1) {
        SpriteDraw highlight = how;
        highlight.alpha = 0.2 * alpha;
        highlight.white = true;
        canvas.sprite(sprite, picture_frame, x, y, highlight);
    }
}

void BuyButton::describe(nlohmann::json& out) const {
    Button::describe(out);
    out["state"] = face;
}
