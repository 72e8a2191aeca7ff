#include "kit/display_scaler.hpp"

#include "kit/game_state.hpp"
#include "platform/runtime.hpp"

void DisplayScaler::on_create() {
    Screen& sc = screen();
    GameState& s = state();
    Device& device = runtime().device();
    sc.window = {0, 0, 0};

    const Vec2 display = device.os() == "windows" ? kWindowsWindow : device.display_size();
    device.set_window_size(display);
    s.device_w = display.x;
    s.device_h = display.y;
    s.game_w = sc.width;
    s.game_h = sc.height;
    s.device_aspect = s.device_w / s.device_h;
    s.game_aspect = s.game_w / s.game_h;

    View& v = sc.view;
    if (sc.height > sc.width) {
        // Portrait: full height; on a relatively wider device the view reaches past both
        // sides of the screen (negative x), on a narrower one it crops them.
        v.h = sc.height;
        v.w = sc.height * s.device_aspect;
        v.x = (sc.width - v.w) / 2;
        v.y = sc.height - v.h;
    } else if (sc.width > sc.height) {
        v.w = sc.width;
        v.h = sc.width / s.device_aspect;
        v.y = (sc.height - v.h) / 2;
        v.x = sc.width - v.w;
    }
    remove();
}
