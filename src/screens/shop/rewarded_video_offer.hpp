// The shop's free coins through the rewarded-video network: the popup for a player short
// of coins, the free-coins button of the offers tab, and what blocks the shop's presses
// meanwhile (the popup, the coins award).
#pragma once

#include "screens/shop/video_offer.hpp"

class RewardedVideoOffer : public VideoOffer {
public:
    bool can_show(const Screen& shop) const override;
    void open_popup(Screen& shop) override;
    bool popup_showing(const Screen& shop) const override;
    bool blocking(const Screen& shop) const override;
    ObjectId create_free_coins_button(Screen& shop, double x, double y) override;
};
