// The offers of a rewarded video in the shop: the free-coins button of the offers tab
// and the popup that offers a video to a player short of coins. The shop creates them
// and tells them how to reach its offers tab and whether something of its own blocks
// presses.
#pragma once

#include <functional>
#include <string>

#include "kit/button.hpp"
#include "platform/object.hpp"
#include "services/ads.hpp"

// The offers tab's button: a press asks for a video, unless one is under way or the
// offer rests; while it rests, a label beside it counts the time down.
class FreeCoinsButton : public Button {
public:
    static constexpr double kLabelOffset = 135;
    int show = 0;  // 1 from the request of a video until its outcome
    // Something of the shop takes the presses meanwhile (it may be left empty).
    std::function<bool()> blocked;

    std::string_view kind() const override { return "FreeCoinsButton"; }
    void on_create() override;
    void on_key(std::string_view name) override;
    void on_frame() override;
    void on_draw(Canvas& canvas) override;
    void describe(nlohmann::json& out) const override;

    // The countdown beside the button for `frames` of cool-down left: "7m", "59s", ...;
    // empty with one frame or none left.
    static std::string countdown_label(int frames);

protected:
    bool accepts_press() const override;
    void on_click() override;
};

// The shop's popup: opened when the player has no coins or too few, it offers a video
// for coins. A press on it asks for the video; a press on its close button, or anywhere
// else, dismisses it.
class VideoOfferPopup : public VeiledPopup {
public:
    enum State { normal, pressed, closing };
    int popup_state = normal;
    int show = 0;  // 1 while the video it asked for is under way

    // `offers_tab` takes the shop to its offers tab (on a dismissal, or with no network).
    explicit VideoOfferPopup(std::function<void(Screen&)> offers_tab = {}) : offers_tab_(std::move(offers_tab)) {}
    std::string_view kind() const override { return "VideoOfferPopup"; }
    void on_create() override;
    void on_press(Vec2 at) override;
    void on_screen_press(Vec2 at) override;
    void on_leave() override;
    void on_release(Vec2 at) override;
    // Return or Space take the offer, as a press on it; Esc turns it down, as a press
    // beside it.
    void on_key(std::string_view name) override;
    void on_frame() override;
    void on_draw(Canvas& canvas) override;
    void describe(nlohmann::json& out) const override;
    // The close button in the popup's top right corner, where it is drawn now.
    Box close_box() const;

private:
    void dismiss();
    void to_offers_tab();
    std::function<void(Screen&)> offers_tab_;
};

// A video that failed or was closed early while the shop shows: the button is idle
// again, the popup goes at once, and the coin balance is written back unchanged.
void video_refused_in_shop(Screen& shop);
// A video paid: the offers that asked for it have done their work.
void remove_video_offers(Screen& screen);

// What the offers hand over to the screens above them. The game fills it in when it is
// made (game/game.cpp); a hook left empty does nothing.
struct OfferHooks {
    // Takes away the game over's offer button, which asks for videos too.
    std::function<void(Screen&)> remove_game_over_offer;
};

OfferHooks& offer_hooks();
