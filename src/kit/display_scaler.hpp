// Fits a screen's view to the device's shape. On a portrait screen the view always spans
// the screen's full height and its width follows the device, centred on the screen, so
// objects that hang at an edge of the display place themselves by the view.
#pragma once

#include "platform/object.hpp"

// Does its work when created and then removes itself; stands on the screens whose view
// must follow the device. Writes device_w/h, game_w/h and both aspects of the record.
class DisplayScaler : public Object {
public:
    // Desktop builds for Windows always show a 480 x 640 window.
    static constexpr Vec2 kWindowsWindow{480, 640};

    std::string_view kind() const override { return "DisplayScaler"; }
    void on_create() override;
};
