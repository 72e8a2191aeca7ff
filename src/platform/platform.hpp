// Platform: what the game runs on, filled by a backend. Every member outlives the runtime
// it is handed to; the interfaces are declared in their own headers.
#pragma once

#include <vector>

class Analytics;
class Audio;
class Device;
class GameServices;
class Http;
class InterstitialAds;
class Log;
class Notifications;
class Overlays;
class Polled;
class RewardedVideoAds;
class ShareSheet;
class Storage;

struct Platform {
    Audio& audio;
    Storage* storage;  // null in tests that never save
    Device& device;
    GameServices& game_services;
    Analytics& analytics;
    Log& log;
    // The services below are optional, so that a test builds only what it uses: a null
    // one is a client that does nothing and never answers.
    InterstitialAds* interstitial = nullptr;
    ShareSheet* share_sheet = nullptr;  // null: the platform has no share sheet
    RewardedVideoAds* rewarded = nullptr;
    Notifications* notifications = nullptr;
    Http* http = nullptr;
    // Views of the services over the current screen; null: none can open.
    Overlays* overlays = nullptr;
    // Providers polled once a frame, in this order.
    std::vector<Polled*> polled = {};
    // The keys that are testing aids (the up arrow's nine 2048s) take effect: only in the
    // headless runner, never in a player's hands.
    bool testing_keys = false;
};
