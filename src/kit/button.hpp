// Button: the one touch rule every button of the game follows. A press arms it, the
// touch sliding off disarms it, and a release while armed performs its action. An armed
// button is drawn a second time over itself in white at 20 % opacity.
#pragma once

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

    void on_press(Vec2 at) override;
    void on_leave() override { draw = 0; }
    void on_release(Vec2 at) override;
    void on_draw(Canvas& canvas) override;
    void describe(nlohmann::json& out) const override;

protected:
    // Gives the button its picture and a touch box the size of that picture, centred on
    // (x, y): every button's origin is its centre, so it can grow in place.
    void take_picture(std::string_view name, int frame_index, double w, double h);
    // Whether a press may arm the button now.
    virtual bool accepts_press() const { return true; }
    // What the button does: runs on a release while armed.
    virtual void on_click() = 0;
};
