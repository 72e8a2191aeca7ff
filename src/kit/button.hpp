// Button: the one touch rule every button of the game follows. A press arms it, the
// touch sliding off disarms it, and a release while armed performs its action. An armed
// button is drawn a second time over itself in white at 20 % opacity. A key presses a
// button through the same rule (FocusRing).
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/object.hpp"

class Button : public Object {
public:
    int draw = 0;  // 1 while armed
    // How much the button grows while armed (the game-over buttons grow to 1.2).
    double armed_scale = 1;
    // Drawn over the picture in the game's face, centred on the button, when set.
    std::string label;
    double label_size = 40;
    Rgb label_colour{255, 255, 255};
    // The screen's main action, where the focus ring starts (Classic, Play again, Buy).
    bool main_action = false;

    void on_press(Vec2 at) override;
    void on_leave() override { draw = 0; }
    void on_release(Vec2 at) override;
    void on_draw(Canvas& canvas) override;
    void describe(nlohmann::json& out) const override;

    // Whether a press would arm the button now: the focus ring passes over one that
    // would not (a button under a popup, one that is busy).
    bool takes_press() const { return accepts_press(); }
    // A press and a release at the button's centre, as a touch would make them.
    void press_by_key();
    // The radius of the picture's corners, which the focus ring follows: half the smaller
    // side for the round buttons and the pills.
    virtual double ring_corner() const { return std::min(mask.right - mask.left, mask.bottom - mask.top) / 2; }

protected:
    // Gives the button its picture and a touch box the size of that picture, centred on
    // (x, y): every button's origin is its centre, so it can grow in place.
    void take_picture(std::string_view name, int frame_index, double w, double h);
    // Whether a press may arm the button now.
    virtual bool accepts_press() const { return true; }
    // What the button does: runs on a release while armed.
    virtual void on_click() = 0;
};
