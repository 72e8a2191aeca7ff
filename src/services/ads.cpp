/*
 * Runs a rewarded video from request to payment, and draws the popup that shows the coins.
 * request_video records the offer in the GameState and marks the AdEventHandler as awaiting; the
 * network's events then come to on_event, which either pays through award or ends the request. A
 * payment also starts the AdTimer's cool-down, and video_ready reads that timer before another
 * offer. Fetches go through AdService, which spaces out the retries after failures. The title's
 * interstitial is set up and logged apart from all this.
 */
#include "services/ads.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "build_settings.hpp"
#include "kit/feel.hpp"
#include "kit/game_state.hpp"
#include "kit/save_files.hpp"
#include "kit/screen_names.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/services.hpp"
#include "services/offers.hpp"

namespace {

// Must equal the veil VeiledPopup starts with, so that the coin picture starts at full opacity.
constexpr double kPopupVeil = 0.8;
constexpr double kShrinkStep = 0.09, kFadeStep = 0.04;
constexpr double kBobStep = 3, kBobHeight = 10;  // degrees a frame; units up and down

// A missing type, or one that is not text, gives "", which matches no event below.
std::string type_of(const nlohmann::json& data) {
    auto it = data.find("type");
    return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const char* award_label(int tapped) {
    switch (tapped) {
        case ads::shop_popup: return "Free Coins Popup Shop";
        case ads::game_over_button: return "Free Coins Popup Gameover";
        default: return "Free Coins Button";
    }
}

}  // namespace

// AdTimer -----------------------------------------------------------------------------

void AdTimer::on_create() {
    persistent = true;
    can_show = 1;
    GameState& s = state(*this);
    // The number of game overs to let pass before the next video turn; game_over_offers_video
    // counts them in goadc and draws a new number after each turn.
    s.goad = runtime().rng().choose({3, 6});
    s.goadc = 0;
    s.tapped = 0;
}

void AdTimer::on_alarm(int) { can_show = 1; }

// can_show and the alarm go together: the alarm's end is what sets can_show back to 1.
void AdTimer::start_cooldown(int frames) {
    can_show = 0;
    alarm[0] = frames;
}

void AdTimer::describe(nlohmann::json& out) const {
    out["can_show"] = can_show;
    out["cooldown"] = alarm[0];
}

// AdService ---------------------------------------------------------------------------

void AdService::on_create() {
    persistent = true;
    runtime().rewarded().start(settings::kAdKey, ads::kStartOption);
    screen().create<AdEventHandler>(0, 0);
    // While TYPE is 1 a failed fetch is not retried by the event handler; request_video makes it
    // 2.
    state(*this).TYPE = 1;
}

void AdService::fetch() {
    alarm[0] = -1;  // a fetch now is the retry too
    last_fetch_ = runtime().frames();
    runtime().rewarded().fetch();
}

// At 60 frames a second, a failure 20 frames after the last fetch sets the alarm to 40. A retry
// already waiting keeps its time, so repeated failures do not push it back.
void AdService::refetch() {
    const std::int64_t gap = static_cast<std::int64_t>(ads::kRefetchGapSeconds) * settings::kFrameRate;
    const std::int64_t since = runtime().frames() - last_fetch_;
    if (since >= gap) {
        fetch();
    } else if (alarm[0] < 0) {
        alarm[0] = static_cast<int>(gap - since);
    }
}

void AdService::on_alarm(int) { fetch(); }

void AdService::describe(nlohmann::json& out) const { out["retry"] = alarm[0]; }

void fetch_video(Screen& screen) {
    if (AdService* service = screen.first<AdService>())
        service->fetch();
    else
        screen.runtime().rewarded().fetch();
}

void request_video(Screen& screen, ads::Offer offer) {
    GameState& s = state(screen.runtime());
    s.TYPE = 2;
    s.tapped = offer;
    // Set before show(), so that an outcome arriving during that call would still find the request
    // open.
    if (AdEventHandler* handler = screen.first<AdEventHandler>()) handler->awaiting = 1;
    screen.runtime().rewarded().show();
}

// A screen without an AdTimer offers no video.
bool video_ready(const Screen& screen) {
    const AdTimer* timer = screen.first<AdTimer>();
    return timer && timer->can_show == 1;
}

// AdEventHandler ----------------------------------------------------------------------

void AdEventHandler::on_event(std::string_view source, const nlohmann::json& data) {
    // The interstitial's events come by the same call under the source "title_ads".
    if (source != "ads") return;
    const std::string type = type_of(data);
    Log& log = runtime().log();
    const bool in_shop = screen().kind() == screens::kShop;
    if (type == "onFailedToShow") {
        log.write("Ad failed to show");
        // In the shop a refusal also frees the coins button and takes the offer popup away;
        // elsewhere ending the request is enough.
        if (in_shop) video_refused_in_shop(screen());
        request_over();
    } else if (type == "onFailedToFetch") {
        log.write("Ad failed to fetch, retrying fetch..");
        if (in_shop) video_refused_in_shop(screen());
        request_over();
        if (state(*this).TYPE == 2) {
            if (AdService* service = screen().first<AdService>())
                service->refetch();
            else
                runtime().rewarded().fetch();
        }
    } else if (type == "onShow") {
        log.write("Ad onShow");
    } else if (type == "onClick") {
        log.write("Ad onClick");
    } else if (type == "onHide") {
        log.write("Ad was hidden/closed!");
        // A closed video is used up, so the next one is fetched now.
        fetch_video(screen());
    } else if (type == "onAudioStarted") {
        log.write("Ad onAudioStarted");
    } else if (type == "onComplete") {
        // award clears awaiting first, so a second onComplete for the same video lands in the else
        // branch and pays nothing.
        if (awaiting == 1) {
            award();
        } else {
            log.write("Ad onComplete with no video asked for: no coins");
        }
    } else if (type == "onIncomplete") {
        log.write("Incentive/Rewarded video ad was NOT fully watched");
        if (in_shop) video_refused_in_shop(screen());
        request_over();
    }
}

void AdEventHandler::request_over() { awaiting = 0; }

void AdEventHandler::award() {
    request_over();
    Screen& sc = screen();
    GameState& s = state(*this);
    fetch_video(sc);
    // s.tapped still holds the offer that request_video recorded, which names the event.
    runtime().analytics().event("Rewarded Video", award_label(s.tapped));
    // show was set to 1 when the button asked for its video; at 0 it takes presses again.
    sc.each<FreeCoinsButton>([](FreeCoinsButton& b) { b.show = 0; });
    if (AdTimer* timer = sc.first<AdTimer>())
        timer->start_cooldown(ads::kCooldownSeconds * settings::kFrameRate);
    s.stars = add_count(s.stars, ads::kCoinsPerVideo);
    // The new count is written to storage before the popup appears, so closing the game during the
    // popup does not lose the coins.
    SaveFiles(runtime().storage()).write_stars(s);
    remove_video_offers(sc);
    const View& v = sc.view;
    sc.create<CoinsAwardPopup>(v.x + v.w / 2, v.y + v.h / 2);
    runtime().log().write("Incentive/Rewarded video ad was fully watched");
}

void AdEventHandler::describe(nlohmann::json& out) const { out["awaiting"] = awaiting; }

// The interstitial ------------------------------------------------------------------------

void TitleAdService::on_create() {
    persistent = true;
    InterstitialAds& ads = runtime().interstitial();
    ads.set_frequency(0, 0);
    ads.init(settings::kTitleAdAppId, settings::kTitleAdKey, 0);
    screen().create<TitleAdEventHandler>(0, 0);
}

void TitleAdEventHandler::on_event(std::string_view source, const nlohmann::json& data) {
    if (source != "title_ads") return;
    static constexpr const char* kLogged[] = {"willDisplayInterstitial", "didDisplayInterstitial",
                                              "didCloseInterstitial",    "didFailToLoadInterstitial",
                                              "hasNoInterstitialsAvailable", "hasInterstitialsAvailable"};
    const std::string type = type_of(data);
    for (const char* t : kLogged) {
        // Types not in the list are passed over without a log line. A value that is not text is
        // logged as its JSON, and a missing one leaves nothing after the colon.
        if (type != t) continue;
        auto value = data.find("value");
        std::string text;
        if (value != data.end()) text = value->is_string() ? value->get<std::string>() : value->dump();
        runtime().log().write(type + ": " + text);
    }
}

// The popups ------------------------------------------------------------------------------

void VeiledPopup::step(bool closing) {
    // y is worked out from start_y rather than from the last y, so the bob does not drift; a
    // subclass has to set start_y before the first step.
    bob += kBobStep;
    y = start_y - (decoration_still(runtime()) ? 0 : kBobHeight * std::sin(bob * M_PI / 180));
    if (!closing) return;
    // From a scale of 1 the picture is gone after 12 frames, while the veil takes about 20 to fade
    // from 0.8, so the veil is the one that decides when to remove the popup.
    xscale = std::max(0.0, xscale - kShrinkStep);
    yscale = std::max(0.0, yscale - kShrinkStep);
    veil -= kFadeStep;
    if (veil < 0) remove();
}

void VeiledPopup::draw_veil(Canvas& canvas) const {
    const View& v = screen().view;
    // On the frame that removes the popup the veil is below 0, hence the clamp.
    canvas.rect({v.x, v.y, v.x + v.w, v.y + v.h}, {255, 255, 255}, std::max(0.0, veil));
}

void VeiledPopup::describe(nlohmann::json& out) const {
    out["veil"] = veil;
    out["bob"] = bob;
}

void CoinsAwardPopup::on_create() {
    start_y = y;
    depth = -1'000'000;  // over everything on the screen
    alarm[0] = kShowSeconds * settings::kFrameRate;
}

void CoinsAwardPopup::on_alarm(int) { closing = 1; }

// The position is ignored: a release anywhere closes it, the popup itself included.
void CoinsAwardPopup::on_screen_release(Vec2) { closing = 1; }

void CoinsAwardPopup::on_key(std::string_view name) {
    if (name == "Return" || name == "Space" || name == "Escape" || name == "Start") closing = 1;
}

void CoinsAwardPopup::on_frame() { step(closing == 1); }

void CoinsAwardPopup::on_draw(Canvas& canvas) {
    draw_veil(canvas);
    // The picture fades along with the veil: at a veil of 0.4 its opacity is 0.4 / 0.8 = 0.5.
    canvas.sprite("spr_coins_award", 0, x, y, {xscale, yscale, 0, std::max(0.0, veil / kPopupVeil)});
}

void CoinsAwardPopup::describe(nlohmann::json& out) const {
    VeiledPopup::describe(out);
    out["closing"] = closing;
}

bool game_over_offers_video(Screen& screen) {
    fetch_video(screen);
    GameState& s = state(screen.runtime());
    // With goad at 3 the first three game overs return false and the fourth is the turn. The count
    // starts again before video_ready is asked, so the turn is spent whatever the answer.
    if (++s.goadc <= s.goad) return false;
    s.goadc = 0;
    s.goad = screen.runtime().rng().choose({3, 6});
    return video_ready(screen);
}
