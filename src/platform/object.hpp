// Object: the base of every kind on a screen. A kind overrides only the handlers it
// needs; the runtime calls them once a frame in a fixed order (see Runtime::frame).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/canvas.hpp"
#include "platform/geometry.hpp"
#include "platform/object_id.hpp"

class Runtime;
class Screen;

class Object {
public:
    static constexpr int kAlarms = 4;

    virtual ~Object() = default;
    // The kind's name, as the dump and the screen registry spell it.
    virtual std::string_view kind() const = 0;

    ObjectId id() const { return id_; }
    Screen& screen() const { return *screen_; }
    Runtime& runtime() const;

    // Position is the top-left corner of the image; speed and gravity are applied by
    // the runtime's motion phase (gravity adds to vspeed, then the object moves).
    double x = 0, y = 0;
    double hspeed = 0, vspeed = 0, gravity = 0;
    // Touch and collision box, relative to (x, y). Empty: the object is never touched.
    Box mask{};
    bool solid = false;
    bool visible = true;
    // A persistent object moves with the player to every new screen.
    bool persistent = false;
    // Higher depths are drawn first, so lower depths lie in front.
    int depth = 0;
    double alpha = 1, xscale = 1, yscale = 1, angle = 0;
    std::string sprite;  // art name; empty draws nothing
    double frame = 0;
    // Alarms count frames: set to N, an alarm fires in the N-th following alarm phase.
    // -1 is stopped; 0 never fires.
    std::array<int, kAlarms> alarm{-1, -1, -1, -1};

    Box bbox() const { return mask.moved(x, y); }
    Vec2 centre() const { const Box b = bbox(); return {(b.left + b.right) / 2, (b.top + b.bottom) / 2}; }
    bool removed() const { return removed_; }
    // Runs on_removed at once and hides the object from every query at once. Its
    // memory goes at the end of the frame, so a handler may remove its own object.
    void remove();

    // Handlers, in the order the frame calls them.
    virtual void on_create() {}
    virtual void on_begin_frame() {}
    virtual void on_alarm(int /*index*/) {}
    virtual void on_event(std::string_view /*source*/, const nlohmann::json& /*data*/) {}
    virtual void on_key(std::string_view /*name*/) {}
    virtual void on_press(Vec2 /*at*/) {}    // the touch went down inside this object's box
    virtual void on_release(Vec2 /*at*/) {}  // the touch went up inside this object's box
    virtual void on_leave() {}               // the touch, held down, moved out of the box
    virtual void on_screen_press(Vec2 /*at*/) {}    // any touch down, after every own press
    virtual void on_screen_release(Vec2 /*at*/) {}  // any touch up, after every own release
    virtual void on_frame() {}
    virtual void on_outside() {}  // each frame the box lies wholly outside the screen
    virtual void on_end_frame() {}
    virtual void on_draw(Canvas& canvas) { draw_self(canvas); }
    virtual void on_removed() {}
    virtual void on_resume() {}  // the object's kept screen has been resumed
    // Adds the kind's own fields to its dump entry.
    virtual void describe(nlohmann::json& /*out*/) const {}

    // The default look: the object's sprite and frame with its scale, angle and opacity.
    void draw_self(Canvas& canvas) const;

private:
    friend class Screen;
    friend class Runtime;
    ObjectId id_{};
    Screen* screen_ = nullptr;
    bool removed_ = false;
    bool touch_inside_ = false;
};
