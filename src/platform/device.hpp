// The device around the game: display, window, network, links and messages.
#pragma once

#include <string>
#include <string_view>

#include "platform/geometry.hpp"

class Device {
public:
    virtual ~Device() = default;
    virtual Vec2 display_size() const = 0;
    virtual void set_window_size(Vec2 size) = 0;
    // "linux", "windows", "android", "ios", "web".
    virtual std::string os() const = 0;
    virtual bool network_available() const = 0;
    virtual void open_url(std::string_view url) = 0;
    virtual void show_message(std::string_view text) = 0;
};
