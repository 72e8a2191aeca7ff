// The small objects that tell the player what happens on the game screen: the HUD bar,
// the clock icon, the new-best badge, the multiplier badge of a merge, the burst where
// a chip goes, the shadow of a lifted chip, and the banner of a refused drop.
#pragma once

#include <string>

#include "platform/object.hpp"

class HudBar : public Object {
public:
    std::string_view kind() const override { return "HudBar"; }
    void on_create() override;
    void on_begin_frame() override;
    void on_draw(Canvas& canvas) override;
};

// The stopwatch beside which the Board draws the seconds of a timer game, on a plate
// that keeps the seconds readable: light behind dark digits, deep behind white ones.
class ClockDisplay : public Object {
public:
    std::string_view kind() const override { return "ClockDisplay"; }
    void on_create() override;
    void on_begin_frame() override;
};

class NewBestBadge : public Object {
public:
    std::string_view kind() const override { return "NewBestBadge"; }
    void on_create() override;
};

// "x2", "x3" ... rising from a merged-away chip; in a timer game it adds 2 seconds. It
// is drawn above the chip's place, never over the chip that the merge has just made.
class MultiplierPopup : public Object {
public:
    explicit MultiplierPopup(int frame_) { frame = frame_; }
    std::string_view kind() const override { return "MultiplierPopup"; }
    void on_create() override;
    void on_begin_frame() override;
    void on_frame() override;
    void describe(nlohmann::json& out) const override;
};

// A flash where a chip goes. It is drawn behind the chips, so the chip that took the
// place shows in front of it.
class Burst : public Object {
public:
    explicit Burst(int colour = 0) : color(colour) {}
    std::string_view kind() const override { return "Burst"; }
    int color = 0;
    void on_create() override;
    void on_end_frame() override;
    void describe(nlohmann::json& out) const override;
};

// The moment of a 2048: a warm glow that pulses behind the chip just made (or, where
// the 2048 turns straight into a coin star, at its place), then fades.
class GoldGlow : public Object {
public:
    explicit GoldGlow(ObjectId chip_ = ObjectId::none()) : chip(chip_) {}
    std::string_view kind() const override { return "GoldGlow"; }
    ObjectId chip;  // the 2048 it follows, or none
    int age = 0;
    void on_create() override;
    void on_frame() override;
    void on_draw(Canvas& canvas) override;
};

// Starts the moment of the 2048 chip `chip` (or of a 2048 at a point that has no chip).
void celebrate_2048(Screen& screen, Vec2 at, ObjectId chip = ObjectId::none());

// A faint copy of a lifted chip at the place it was lifted from.
class LiftShadow : public Object {
public:
    LiftShadow(std::string chip_sprite, int chip_frame);
    std::string_view kind() const override { return "LiftShadow"; }
    void on_frame() override;
};

// Slides in when a drop is refused; while it exists the Board ignores every press.
class RefusalBanner : public Object {
public:
    explicit RefusalBanner(std::string notice);
    std::string_view kind() const override { return "RefusalBanner"; }
    double xstart = 0;
    int move = 1;
    double fade = 0;
    void on_create() override;
    void on_begin_frame() override;
    void on_screen_press(Vec2 at) override;
    void on_outside() override { remove(); }
    void describe(nlohmann::json& out) const override;
};
