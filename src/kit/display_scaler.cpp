#include "kit/display_scaler.hpp"

#include "kit/game_state.hpp"
#include "platform/runtime.hpp"

Fit fit_view(Vec2 screen, Vec2 device, SafeInsets insets, double scrolled) {
    Fit f;
    f.view = {0, 0, screen.x, screen.y};
    const double safe_h = device.y - insets.top - insets.bottom;
    if (device.x <= 0 || safe_h <= 0) return f;
    const double device_aspect = device.x / safe_h, game_aspect = screen.x / screen.y;
    View& v = f.view;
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
        v.y = (screen.y - v.h) / 2;
    } else if (screen.x > screen.y) {
        v.w = screen.x;
        v.h = screen.x / device_aspect;
        v.y = (screen.y - v.h) / 2;
        v.x = screen.x - v.w;
    }
    // The view reaches on under the notch and the home indicator.
    const double units = v.w / device.x;
    f.inset_top = insets.top * units;
    f.inset_bottom = insets.bottom * units;
    v.y -= f.inset_top;
    v.h += f.inset_top + f.inset_bottom;
    f.rest_y = v.y;
    v.y += scrolled;
    return f;
}

namespace {

// Measures the display, sizes the window to it and writes the sizes to the record.
Vec2 measure(Screen& sc) {
    GameState& s = state(sc.runtime());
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

void fit(Screen& sc, double scrolled) {
    const Vec2 display = measure(sc);
    if (sc.width == sc.height) return;  // a square screen keeps the view it has
    const SafeInsets insets = sc.runtime().device().os() == "windows" ? SafeInsets{} : sc.runtime().device().safe_insets();
    const Fit f = fit_view({sc.width, sc.height}, display, insets, scrolled);
    sc.view = f.view;
    sc.rest_y = f.rest_y;
    sc.inset_top = f.inset_top;
    sc.inset_bottom = f.inset_bottom;
}

}  // namespace

void DisplayScaler::on_create() {
    Screen& sc = screen();
    sc.window = {0, 0, 0};
    sc.fits_device = true;
    fit(sc, 0);
    remove();
}

void refit_display(Runtime& rt) {
    Screen& sc = rt.screen();
    if (!sc.fits_device || sc.width == sc.height) return;
    fit(sc, sc.view.y - sc.rest_y);  // a scroll under way goes on from where it is
}
