// The rewarded video and the title's interstitial, as the game uses the two ad networks:
// the run-long objects that start the networks and hear their events, the cool-down
// after a watched video, and the coin award.
#pragma once

#include <cstdint>

#include "platform/object.hpp"

namespace ads {
inline constexpr int kCoinsPerVideo = 10;
inline constexpr int kCooldownSeconds = 360;
inline constexpr int kUpKeyCooldownSeconds = 2 * 60;
inline constexpr int kStartOption = 3;  // the option value the rewarded network starts with
// A fetch failure asks again, but never sooner than this after the previous fetch: with
// no network a failure is instant, and would otherwise be a request every frame.
inline constexpr int kRefetchGapSeconds = 1;
inline constexpr const char* kNoNetwork =
    "No internet connection found. Please make sure you are connected to a network and try again.";
// `tapped`: which offer started the video.
enum Offer { free_coins_button = 0, shop_popup = 1, game_over_button = 2 };
}  // namespace ads

// Whether a rewarded video may be offered: 1 when ready, 0 during the cool-down (its
// alarm 0, in frames). It lives for the whole run.
class AdTimer : public Object {
public:
    int can_show = 1;
    std::string_view kind() const override { return "AdTimer"; }
    void on_create() override;
    void on_alarm(int index) override;
    void describe(nlohmann::json& out) const override;
    // Rests the offer for `frames`; a cool-down already running starts again.
    void start_cooldown(int frames);
    int cooldown_left() const { return alarm[0]; }
};

// Starts the rewarded-video network once a run and creates its event handler. Every
// fetch goes through it, so that a failure's retry can keep its distance.
class AdService : public Object {
public:
    std::string_view kind() const override { return "AdService"; }
    void on_create() override;
    void on_alarm(int index) override;  // alarm 0: the retry of a failed fetch
    void describe(nlohmann::json& out) const override;
    void fetch();
    // A fetch after a failure: at once when the last fetch is a second old, else then.
    void refetch();

private:
    std::int64_t last_fetch_ = -1'000'000;  // frame of the last fetch
};

// Hears the rewarded network's events on every screen and acts on them.
class AdEventHandler : public Object {
public:
    // 1 from the moment an offer asked to show a video until its outcome arrives: each
    // request is paid or refused once, and an outcome nobody asked for pays nothing.
    int awaiting = 0;
    std::string_view kind() const override { return "AdEventHandler"; }
    void on_create() override { persistent = true; }
    void on_event(std::string_view source, const nlohmann::json& data) override;
    void describe(nlohmann::json& out) const override;

private:
    void award();
    void request_over();
};

// Sets up the interstitial network once a run.
class TitleAdService : public Object {
public:
    std::string_view kind() const override { return "TitleAdService"; }
    void on_create() override;
};

// Writes the interstitial network's events to the log.
class TitleAdEventHandler : public Object {
public:
    std::string_view kind() const override { return "TitleAdEventHandler"; }
    void on_create() override { persistent = true; }
    void on_event(std::string_view source, const nlohmann::json& data) override;
};

// A popup at the centre of the screen over a white veil across the whole view: it bobs 10
// up and down (3 degrees a frame, a bob every 120 frames) and, once closing, shrinks by
// 0.09 and fades its veil by 0.04 a frame, going once the veil is below 0.
class VeiledPopup : public Object {
public:
    double veil = 0.8;
    double bob = 0;
    double start_y = 0;
    void describe(nlohmann::json& out) const override;

protected:
    void step(bool closing);  // once a frame
    void draw_veil(Canvas& canvas) const;
};

// The 10 coins of a watched video. It starts closing after 2 seconds or at any release.
class CoinsAwardPopup : public VeiledPopup {
public:
    static constexpr int kShowSeconds = 2;
    int closing = 0;
    std::string_view kind() const override { return "CoinsAwardPopup"; }
    void on_create() override;
    void on_alarm(int index) override;
    void on_screen_release(Vec2 at) override;
    void on_key(std::string_view name) override;  // Return, Space or Esc close it too
    void on_frame() override;
    void on_draw(Canvas& canvas) override;
    void describe(nlohmann::json& out) const override;
};

// Asks the network for a rewarded video through the run's AdService (straight to the
// network when the screen has none).
void fetch_video(Screen& screen);
// An offer the player accepted: TYPE 2, `tapped` = offer, and the network is asked to
// show a video. The caller has already checked the network and the cool-down.
void request_video(Screen& screen, ads::Offer offer);
// Whether a video may be offered now (the AdTimer is ready).
bool video_ready(const Screen& screen);
// A game over's turn of the offer button: fetches a video and counts the game over.
// Every `goad` game overs a turn comes, and its button offers the video if the offer is
// ready; a turn that falls in a cool-down is used up without one.
bool game_over_offers_video(Screen& screen);
