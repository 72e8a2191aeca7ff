// The device around the game: display, window, network, links and messages.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "platform/geometry.hpp"

// How much of the display's top and bottom the notch and the home indicator cover, in
// the units of display_size().
struct SafeInsets {
    double top = 0, bottom = 0;
};

class Device {
public:
    virtual ~Device() = default;
    virtual Vec2 display_size() const = 0;
    virtual SafeInsets safe_insets() const { return {}; }
    virtual void set_window_size(Vec2 size) = 0;
    // "linux", "windows", "android", "ios", "web".
    virtual std::string os() const = 0;
    virtual bool network_available() const = 0;
    virtual void open_url(std::string_view url) = 0;
    virtual void show_message(std::string_view text) = 0;
    // A short buzz of so many milliseconds, where the device has a motor.
    virtual void vibrate(int) {}
    // Whether the player asked for less motion: decoration then stands still.
    virtual bool reduced_motion() const { return false; }
    // Says a text to the player's screen reader, where one listens.
    virtual void announce(std::string_view) {}
    // The day it is where the player is, "YYYY-MM-DD".
    virtual std::string today() const {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char text[16];
        std::strftime(text, sizeof text, "%Y-%m-%d", &local);
        return text;
    }
};
