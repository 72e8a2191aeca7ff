// Fits a screen's view to the device's shape, so that every phone sees the whole game.
// On a portrait screen a device relatively wider than the screen sees the full height
// with room beside it; a narrower one (most phones) sees the full width and a taller
// view, grown evenly above and below the screen. Objects that hang at an edge of the
// display place themselves by the view, not by the screen.
#pragma once

#include "platform/object.hpp"
#include "platform/screen.hpp"

// The view of a `screen`-sized screen on a `device`-sized display, scrolled down by
// `scrolled` from where it rests.
View fit_view(Vec2 screen, Vec2 device, double scrolled = 0);

// Where the view's top rests once a screen has scrolled in: 0 when the view spans the
// screen's height, above the screen's top (negative) when the view is taller. What
// hangs at the top of a game (the score bar, the clock, the power-ups) sits this far up.
inline double resting_view_y(double screen_h, const View& view) { return (screen_h - view.h) / 2; }
inline double hud_lift(const Screen& s) { return resting_view_y(s.height, s.view); }

// Does its work when created and then removes itself; stands on the screens whose view
// must follow the device. Writes device_w/h, game_w/h and both aspects of the record, and
// marks the screen to be fitted again whenever the display changes shape.
class DisplayScaler : public Object {
public:
    // Desktop builds for Windows always show a 480 x 640 window.
    static constexpr Vec2 kWindowsWindow{480, 640};

    std::string_view kind() const override { return "DisplayScaler"; }
    void on_create() override;
};

// The display turned or was resized: the current screen, when it follows the device,
// is fitted again at once, keeping how far it has scrolled.
void refit_display(Runtime& rt);
