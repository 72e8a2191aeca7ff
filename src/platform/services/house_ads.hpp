// The house ad network: the local provider of both ad networks. A rewarded "video" is an
// overlay that counts down a few seconds and has a close button; the interstitial is a
// card with a close button. They answer with the events a real network sends, posted at
// the next frame's poll:
//   video:  fetch -> "onAvailable", or "onFailedToFetch" without a network;
//           show  -> "onShow", "onAudioStarted"; closed after the countdown ->
//                    "onComplete", "onHide"; closed early -> "onIncomplete", "onHide";
//                    without a network -> "onFailedToFetch"; before start or while a
//                    video already shows -> "onFailedToShow".
//   interstitial: show -> "willDisplayInterstitial", "didDisplayInterstitial", and on
//                    close "didCloseInterstitial"; before init or without a network
//                    "didFailToLoadInterstitial".
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/device.hpp"
#include "platform/overlay.hpp"
#include "platform/services.hpp"

class HouseVideoAds : public RewardedVideoAds, public Polled {
public:
    static constexpr int kVideoSeconds = 5;
    HouseVideoAds(Device& device, Overlays& overlays) : device_(device), overlays_(overlays) {}

    void start(std::string_view app_key, int option) override;
    void fetch() override;
    void show() override;
    void poll(Runtime& runtime) override;

private:
    void answer(std::string_view type) { pending_.push_back({{"type", type}}); }

    Device& device_;
    Overlays& overlays_;
    bool started_ = false;
    bool showing_ = false;
    std::vector<nlohmann::json> pending_;
};

class HouseInterstitials : public InterstitialAds, public Polled {
public:
    HouseInterstitials(Device& device, Overlays& overlays) : device_(device), overlays_(overlays) {}

    void set_frequency(int, int) override {}
    void init(std::string_view app_id, std::string_view client_key, int value) override;
    void show() override;
    void poll(Runtime& runtime) override;

private:
    void answer(std::string_view type, std::string_view value) { pending_.push_back({{"type", type}, {"value", value}}); }

    Device& device_;
    Overlays& overlays_;
    bool initialised_ = false;
    bool showing_ = false;
    std::vector<nlohmann::json> pending_;
};
