#include "kit/display_scaler.hpp"

#include "kit/game_state.hpp"
#include "platform/runtime.hpp"

View fit_view(Vec2 screen, Vec2 device, double scrolled) {
    View v{0, 0, screen.x, screen.y};
    if (device.x <= 0 || device.y <= 0) return v;
    const double device_aspect = device.x / device.y, game_aspect = screen.x / screen.y;
    if (screen.y > screen.x) {
        if (device_aspect < game_aspect) {
            // A device narrower than the screen: the whole width, and the view grows
            // as much above the screen as below it.
            v.w = screen.x;
            v.h = screen.x / device_aspect;
            v.x = 0;
        } else {
            // A wider one: the whole height, and the view reaches past both sides.
            v.h = screen.y;
            v.w = screen.y * device_aspect;
            v.x = (screen.x - v.w) / 2;
        }
        v.y = resting_view_y(screen.y, v) + scrolled;
    } else if (screen.x > screen.y) {
        v.w = screen.x;
        v.h = screen.x / device_aspect;
        v.y = (screen.y - v.h) / 2;
        v.x = screen.x - v.w;
    }
    return v;
}

namespace {

// Measures the display, sizes the window to it and writes the sizes to the record.
Vec2 measure(Screen& sc) {
    GameState& s = sc.runtime().state();
    Device& device = sc.runtime().device();
    const Vec2 display = device.os() == "windows" ? DisplayScaler::kWindowsWindow : device.display_size();
    device.set_window_size(display);
    s.device_w = display.x;
    s.device_h = display.y;
    s.game_w = sc.width;
    s.game_h = sc.height;
    s.device_aspect = s.device_w / s.device_h;
    s.game_aspect = s.game_w / s.game_h;
    return display;
}

}  // namespace

void DisplayScaler::on_create() {
    Screen& sc = screen();
    sc.window = {0, 0, 0};
    sc.fits_device = true;
    const Vec2 display = measure(sc);
    // A square screen keeps the view it has.
    if (sc.width != sc.height) sc.view = fit_view({sc.width, sc.height}, display);
    remove();
}

void refit_display(Runtime& rt) {
    Screen& sc = rt.screen();
    if (!sc.fits_device || sc.width == sc.height) return;
    const double scrolled = sc.view.y - resting_view_y(sc.height, sc.view);  // a scroll under way goes on
    sc.view = fit_view({sc.width, sc.height}, measure(sc), scrolled);
}
