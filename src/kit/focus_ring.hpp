// FocusRing: a screen's buttons by keys or a game controller. Tab, Shift+Tab and the
// arrows move the focus over the buttons that would take a press now, in reading order
// (rows top to bottom, each left to right), wrapping at the ends; Return or Space press
// the focused one through the Button rule. The focus starts on the screen's main action
// and follows it until the player moves it. The ring is drawn round the focused button
// while the player is on the keys.
#pragma once

#include <vector>

#include "platform/object.hpp"

class Button;

class FocusRing : public Object {
public:
    static constexpr int kDepth = -2'000'000;  // in front of everything, popups too

    // Whether Left and Right move the focus; the shop keeps them for its carousel.
    explicit FocusRing(bool sideways = true) : sideways_(sideways) {}

    ObjectId focus = ObjectId::none();  // the focused button, or none

    std::string_view kind() const override { return "FocusRing"; }
    void on_create() override;
    void on_key(std::string_view name) override;
    void on_end_frame() override;
    void on_draw(Canvas& canvas) override;
    void describe(nlohmann::json& out) const override;

    // The buttons the ring passes over now, in reading order.
    std::vector<Button*> order() const;
    // The ring round `box`, shaped as what it marks: a rounded box whose corners have
    // `corner` radius (half the box's smaller side: a circle round a round button, a pill
    // round a pill). Also for what takes the keys in the ring's stead (a popup that is its
    // own one button).
    static void draw_round(Canvas& canvas, const Box& box, double corner);

private:
    void settle();  // the focus on a button that takes a press, or none
    void step(int by);

    bool sideways_;
    bool moved_ = false;  // the player moved the focus: it no longer follows the main action
};
