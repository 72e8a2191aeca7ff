/*
 * Answers the game's questions about its device from an SDL window and SDL's desktop calls. The
 * window's size serves as the display size, and texts are copied into std::string first because
 * SDL wants them null-terminated.
 */
#include "platform/sdl/sdl_device.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kHeightShare = 0.85;  // of the usable display height
constexpr double kWidthShare = 0.95;   // at most, of the usable width

}  // namespace

// The smaller of the two step counts wins. A usable area of 1920 x 1080 allows 57 steps by height
// and 202 by width, giving 513 x 912.
SDL_Point SdlDevice::portrait_size(SDL_Rect usable) {
    int steps = static_cast<int>(usable.h * kHeightShare / 16);
    steps = std::min(steps, static_cast<int>(usable.w * kWidthShare / 9));
    steps = std::max(steps, 10);  // never smaller than 90 x 160
    return {steps * 9, steps * 16};
}

Vec2 SdlDevice::display_size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<double>(w), static_cast<double>(h)};
}

void SdlDevice::set_window_size(Vec2 size) {
    const int w = static_cast<int>(std::lround(size.x)), h = static_cast<int>(std::lround(size.y));
    int now_w = 0, now_h = 0;
    SDL_GetWindowSize(window_, &now_w, &now_h);
    // Sizes are compared after rounding, and one that rounds to zero or less is ignored.
    if (w > 0 && h > 0 && (w != now_w || h != now_h)) SDL_SetWindowSize(window_, w, h);
}

std::string SdlDevice::os() const {
    const std::string_view platform = SDL_GetPlatform();
    if (platform == "Windows") return "windows";
    if (platform == "Android") return "android";
    if (platform == "iOS") return "ios";
    if (platform == "Emscripten") return "web";
    // Any platform not named above also reports as linux.
    return "linux";
}

void SdlDevice::open_url(std::string_view url) { SDL_OpenURL(std::string(url).c_str()); }

void SdlDevice::show_message(std::string_view text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Stackwell", std::string(text).c_str(), window_);
}

void SdlDevice::set_clipboard(std::string_view text) { SDL_SetClipboardText(std::string(text).c_str()); }

std::string SdlDevice::clipboard() const {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // SDL allocates the returned text, so it is copied and then released with SDL_free.
    SDL_free(text);
    return out;
}
