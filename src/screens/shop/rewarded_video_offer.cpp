/*
 * Puts the free coins on the shop as screen objects and answers every question about them by
 * looking at what exists there, so no flag has to be kept in step.
 */
#include "screens/shop/rewarded_video_offer.hpp"

#include "screens/shop/shop_screen.hpp"
#include "services/offers.hpp"

namespace {

bool video_overlay_showing(const Screen& shop) {
    return shop.exists<VideoOfferPopup>() || shop.exists<CoinsAwardPopup>();
}

}  // namespace

bool RewardedVideoOffer::can_show(const Screen& shop) const { return video_ready(shop); }

void RewardedVideoOffer::open_popup(Screen& shop) {
    shop.create<VideoOfferPopup>(0, 0, [](Screen& s) { show_offers_tab(s); });
}

bool RewardedVideoOffer::popup_showing(const Screen& shop) const { return shop.exists<VideoOfferPopup>(); }

bool RewardedVideoOffer::blocking(const Screen& shop) const { return video_overlay_showing(shop); }

ObjectId RewardedVideoOffer::create_free_coins_button(Screen& shop, double x, double y) {
    FreeCoinsButton& button = shop.create<FreeCoinsButton>(x, y);
    // Looks for overlays at each call, because they come and go while the button stands.
    button.blocked = [&shop] { return video_overlay_showing(shop); };
    return button.id();
}
