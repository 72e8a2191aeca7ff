// The shop's way to free coins: a rewarded video, offered by a popup when the player is
// short of coins and by the free-coins button of the offers tab. The ad services provide
// the real offer; the shop only talks to this interface.
// NoVideoOffer is a shop with no video to offer: a player short of coins is taken to the
// offers tab instead.
#pragma once

#include "platform/object_id.hpp"
#include "platform/screen.hpp"

class VideoOffer {
public:
    virtual ~VideoOffer() = default;
    // Whether a video may be offered now (none during the cool-down after one was watched).
    virtual bool can_show(const Screen& shop) const = 0;
    // Opens the popup offering a video for coins. The popup may decide to show nothing
    // (no video may be offered now) or send the shop to its offers tab (no network).
    virtual void open_popup(Screen& shop) = 0;
    // Whether that popup is on the shop: swipes and the back arrow wait while it shows.
    virtual bool popup_showing(const Screen& shop) const = 0;
    // Whether an overlay that takes the shop's touches shows (the popup, the coins award):
    // the tabs and the buy button refuse presses meanwhile.
    virtual bool blocking(const Screen& shop) const = 0;
    // Creates the offers tab's free-coins button centred on (x, y). The shop removes the
    // object when another tab opens.
    virtual ObjectId create_free_coins_button(Screen& shop, double x, double y) = 0;
};

// Nothing to offer, and the offers tab says so.
class NoVideoOffer : public VideoOffer {
public:
    bool can_show(const Screen&) const override { return false; }
    void open_popup(Screen&) override {}
    bool popup_showing(const Screen&) const override { return false; }
    bool blocking(const Screen&) const override { return false; }
    ObjectId create_free_coins_button(Screen& shop, double x, double y) override;
};
