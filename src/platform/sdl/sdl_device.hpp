// The device around the game on the desktop: a portrait window stands in for the phone's
// display, links open in the browser, messages in a message box, and the clipboard is
// the desktop's.
#pragma once

#include <string>
#include <string_view>

#include <SDL.h>

#include "platform/device.hpp"

class SdlDevice : public Device {
public:
    // The window the game shows in; it must outlive the device.
    explicit SdlDevice(SDL_Window* window) : window_(window) {}

    // A 9:16 window for a display whose usable area is `usable`: 85 per cent of its
    // height, narrowed to fit its width, in whole steps of 9 x 16 so the ratio is exact.
    static SDL_Point portrait_size(SDL_Rect usable);

    // The window's current size: the phone-shaped "display" the game fits its view to.
    Vec2 display_size() const override;
    // Resizes the window, unless it already has that size.
    void set_window_size(Vec2 size) override;
    std::string os() const override;
    bool network_available() const override { return true; }
    void open_url(std::string_view url) override;
    void show_message(std::string_view text) override;

    void set_clipboard(std::string_view text);
    std::string clipboard() const;

private:
    SDL_Window* window_;
};
