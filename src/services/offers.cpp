/*
 * Offers the player a rewarded video in two ways, the free-coins button and the shop's popup, and
 * clears those offers away once the outcome is known. Both check the network and the cool-down,
 * then set show to 1 and call request_video. From then on they ignore presses until the ad event
 * handler reports back: a refusal in the shop comes through video_refused_in_shop, and a payment
 * ends in remove_video_offers. The popup also has its own normal, pressed and closing states,
 * which decide what a press or key does.
 */
#include "services/offers.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "build_settings.hpp"
#include "kit/focus_ring.hpp"
#include "kit/game_state.hpp"
#include "kit/save_files.hpp"
#include "platform/device.hpp"
#include "platform/runtime.hpp"

namespace {

constexpr double kButtonW = 400, kButtonH = 120;
constexpr double kPopupW = 480, kPopupH = 440;
constexpr double kLabelSize = 40 * 1.1;  // the label is 1.1 times the shop's text size
constexpr Rgb kLabelColour{70, 69, 69};

}  // namespace

// FreeCoinsButton ---------------------------------------------------------------------

void FreeCoinsButton::on_create() {
    take_picture("spr_free_coins", 1, kButtonW, kButtonH);
    main_action = true;  // the offers tab's one action
}

// 5400 frames give m = 1 and read "2m", 1800 read "30s", and 30 read "0s". At 1 or less, which
// includes the -1 passed when there is no timer, the label is empty.
std::string FreeCoinsButton::countdown_label(int frames) {
    if (frames <= 1) return {};
    // A minute is 3600 frames and a second 60 here, whatever the frame rate.
    const int m = frames / 3600, s = frames / 60;
    return m > 0 ? std::to_string(m + 1) + "m" : std::to_string(s) + "s";
}

// show is 1 while a video asked for here is under way. blocked is an optional check, so it is
// tested before it is called.
bool FreeCoinsButton::accepts_press() const { return show != 1 && !(blocked && blocked()); }

void FreeCoinsButton::on_click() {
    // The network comes first because its absence is told to the player; a press during the
    // cool-down does nothing, as the countdown on the button already explains it.
    if (!runtime().device().network_available()) {
        runtime().device().show_message(ads::kNoNetwork);
        return;
    }
    if (!video_ready(screen())) return;
    show = 1;
    request_video(screen(), ads::free_coins_button);
}

void FreeCoinsButton::on_key(std::string_view name) {
    // A testing aid: the cool-down without watching a video. Only the headless runner's
    // scripts have it.
    if (name != "Up" || !runtime().testing_keys()) return;
    if (AdTimer* timer = screen().first<AdTimer>())
        timer->start_cooldown(ads::kUpKeyCooldownSeconds * settings::kFrameRate);
}

void FreeCoinsButton::on_frame() {
    const AdTimer* timer = screen().first<AdTimer>();
    // Picture 0 is for the cool-down and 1 for a ready offer, or for a screen with no timer.
    frame = timer && timer->cooldown_left() >= 1 ? 0 : 1;
}

void FreeCoinsButton::on_draw(Canvas& canvas) {
    Button::on_draw(canvas);
    const AdTimer* timer = screen().first<AdTimer>();
    const std::string text = countdown_label(timer ? timer->cooldown_left() : -1);
    if (!text.empty()) canvas.text(text, x + kLabelOffset, y, kLabelSize, kLabelColour, alpha);
}

void FreeCoinsButton::describe(nlohmann::json& out) const {
    Button::describe(out);
    out["show"] = show;
    const AdTimer* timer = screen().first<AdTimer>();
    out["label"] = countdown_label(timer ? timer->cooldown_left() : -1);
}

// VideoOfferPopup ---------------------------------------------------------------------

void VideoOfferPopup::on_create() {
    const bool network = runtime().device().network_available();
    // With a network but a cool-down running, the popup goes without a word; with no network it
    // sends the player to the offers tab instead. The set-up below is reached only when a video
    // can be asked for.
    if (network && !video_ready(screen())) {
        remove();
        return;
    }
    if (!network) {
        to_offers_tab();
        remove();
        return;
    }
    const View& v = screen().view;
    x = v.x + v.w / 2;
    // start_y is the height that step bobs around, so it is set together with y.
    y = start_y = v.y + v.h / 2;
    sprite = "spr_video_offer";
    mask = {-kPopupW / 2, -kPopupH / 2, kPopupW / 2, kPopupH / 2};
    depth = -1'000'000;
}

void VideoOfferPopup::to_offers_tab() {
    if (offers_tab_) offers_tab_(screen());
}

Box VideoOfferPopup::close_box() const {
    // The cross's square in the picture (480 by 440, origin 240, 213), made generous for
    // a finger, as the popup is drawn now.
    constexpr Box kInPicture{390, 10, 466, 86};
    constexpr double kOx = 240, kOy = 213;
    // At a scale of 1 the box runs from x + 150 to x + 226 and from y - 203 to y - 127; it bobs
    // and shrinks with the popup because it is worked out from x, y and the scales on each call.
    return {x + (kInPicture.left - kOx) * xscale, y + (kInPicture.top - kOy) * yscale,
            x + (kInPicture.right - kOx) * xscale, y + (kInPicture.bottom - kOy) * yscale};
}

// The cross acts on the press itself. A press elsewhere on the popup just arms it, and the release
// asks for the video.
void VideoOfferPopup::on_press(Vec2 at) {
    if (show == 1 || popup_state == closing) return;
    if (close_box().contains(at)) return dismiss();
    popup_state = pressed;
}

void VideoOfferPopup::on_screen_press(Vec2 at) {
    // Presses inside the popup are left to on_press; one outside dismisses it.
    if (show == 1 || popup_state == closing || bbox().contains(at)) return;
    dismiss();
}

void VideoOfferPopup::dismiss() {
    popup_state = closing;
    to_offers_tab();
}

// Sliding off the popup takes the press back, so a later release asks for nothing.
void VideoOfferPopup::on_leave() {
    if (popup_state == pressed) popup_state = normal;
}

void VideoOfferPopup::on_release(Vec2) {
    if (popup_state != pressed) return;
    popup_state = normal;
    // The popup stays up, deaf to presses, until the video's outcome removes it.
    show = 1;
    request_video(screen(), ads::shop_popup);
}

void VideoOfferPopup::on_key(std::string_view name) {
    if (name == "Return" || name == "Space") {
        // The centre lies well away from the cross, so the key accepts the offer. If a video is
        // already asked for, on_press leaves the state alone and on_release then does nothing.
        on_press(centre());
        on_release(centre());
    }
    // A point one unit outside the popup's corner takes the same way out as a press beside it.
    if (name == "Escape" || name == "Start") on_screen_press({bbox().left - 1, bbox().top - 1});
}

void VideoOfferPopup::on_frame() { step(popup_state == closing); }

void VideoOfferPopup::on_draw(Canvas& canvas) {
    draw_veil(canvas);
    const SpriteDraw how{xscale, yscale, 0, 1};
    canvas.sprite(sprite, 0, x, y, how);
    if (popup_state == pressed) canvas.sprite(sprite, 0, x, y, {xscale, yscale, 0, 0.2, true});
    if (popup_state == normal && runtime().keys_in_use()) FocusRing::draw_round(canvas, bbox());  // the offer is the focus
}

void VideoOfferPopup::describe(nlohmann::json& out) const {
    static constexpr const char* kStates[] = {"normal", "pressed", "closing"};
    VeiledPopup::describe(out);
    // Indexed by popup_state, so the names must stay in the order of its values.
    out["state"] = kStates[popup_state];
    out["show"] = show;
    const Box c = close_box();
    out["close"] = {c.left, c.top, c.right, c.bottom};
}

// Outcomes ----------------------------------------------------------------------------

void video_refused_in_shop(Screen& shop) {
    shop.each<FreeCoinsButton>([](FreeCoinsButton& b) { b.show = 0; });
    if (shop.exists<VideoOfferPopup>()) {
        shop.remove_all<VideoOfferPopup>();
        SaveFiles(shop.runtime().storage()).write_stars(state(shop.runtime()));
    }
}

void remove_video_offers(Screen& screen) {
    screen.remove_all<VideoOfferPopup>();
    // The hook is optional; while it is not set, only the shop's popups are removed.
    if (offer_hooks().remove_game_over_offer) offer_hooks().remove_game_over_offer(screen);
}

OfferHooks& offer_hooks() {
    // Built on the first call and shared by all callers, so a hook may be set before any screen
    // exists.
    static OfferHooks hooks;
    return hooks;
}
