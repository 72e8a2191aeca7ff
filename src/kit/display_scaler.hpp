// Fits a screen's view to the device's shape, so that every phone sees the whole game.
// On a portrait screen a device relatively wider than the screen sees the full height
// with room beside it; a narrower one (most phones) sees the full width and a taller
// view, grown evenly above and below the screen. Objects that hang at an edge of the
// display place themselves by the view, not by the screen.
#pragma once

#include "platform/device.hpp"
#include "platform/object.hpp"
#include "platform/screen.hpp"

// A screen's view on a display, and what the screen keeps of it (Screen's fields).
struct Fit {
    View view;
    double rest_y = 0, inset_top = 0, inset_bottom = 0;
};

// The view of a `screen`-sized screen on a `device`-sized display whose top and bottom
// `insets` hide behind a notch and a home indicator, scrolled down by `scrolled` from
// where it rests. The whole screen fits in the part clear of the insets; the view
// reaches under them, so the backgrounds cover the whole display.
Fit fit_view(Vec2 screen, Vec2 device, SafeInsets insets = {}, double scrolled = 0);

// How far up from the screen's top the heads-up band of a game (the score bar, the
// clock, the power-ups) sits: at the top of the view at rest, clear of the notch.
inline double hud_lift(const Screen& s) { return s.rest_y + s.inset_top; }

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
