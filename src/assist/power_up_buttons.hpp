// The three power-up buttons of a timer game, above the board: the Freezer stops the
// clock for five seconds, the Booster adds five seconds, the Popper arms a press that
// removes one chip. A button whose stock is empty sends the player to the shop instead.
#pragma once

#include <string_view>

#include "platform/canvas.hpp"
#include "platform/object.hpp"

namespace power_ups {
// The buttons sit in a row above the Board's top edge, so no press on them is a board press.
inline constexpr double kButtonY = 152;
inline constexpr double kFreezerX = 20, kBoosterX = 104, kPopperX = 188;
inline constexpr double kButtonSize = 76;
}  // namespace power_ups

// What the three buttons share: the touch rule (a press arms, the touch leaving disarms,
// a release while armed uses the power-up or, with an empty stock, opens the shop), the
// pressed overlay and the stock drawn beside the button. They remove themselves when
// created in a classic game.
class PowerUpButton : public Object {
public:
    static constexpr int kButtonDepth = -12;

    int draw = 0;  // 1 while the button is pressed
    int spin = 0;  // the Popper's marker angle in degrees, 0..359

    void on_create() override;
    void on_begin_frame() override;
    void on_press(Vec2 at) override;
    void on_leave() override { draw = 0; }
    void on_release(Vec2 at) override;
    // The button's own key presses it and lets go, through the same rule as a touch.
    void on_key(std::string_view name) override;
    void on_draw(Canvas& canvas) override;
    void describe(nlohmann::json& out) const override;

    // The picture the hint's reminder lays over this button.
    virtual std::string_view flash_sprite() const = 0;

protected:
    // Whether `name` is this button's key (F, B, P; the controller's X, Y, right shoulder).
    virtual bool is_key(std::string_view name) const = 0;
    // Whether a press may arm the button now; never while a board is being dealt.
    virtual bool accepts_press() const;
    virtual int stock() const = 0;
    // Its place on the shop's power-ups carousel (0 Freezer, 1 Popper, 2 Booster).
    virtual int shop_place() const = 0;
    // Spends the power-up; called on a release while armed with a stock above 0.
    virtual void use() = 0;
    // The frame of spr_pu_overlay: the button's own rounded face in its colour (cyan,
    // blue, green), shown at 20 per cent.
    virtual int overlay_frame() const = 0;
    virtual bool overlay_shown() const { return draw == 1; }
    // Drawn between the button and its overlay (the Freezer's bar).
    virtual void draw_extra(Canvas&) const {}

    // The power-up achievement, posted while the game-services client can take it.
    void post_achievement() const;
};

class FreezerButton : public PowerUpButton {
public:
    FreezerButton() { sprite = "spr_pu_freezer"; }
    std::string_view kind() const override { return "FreezerButton"; }
    std::string_view flash_sprite() const override { return "spr_pu_freezer_flash"; }

protected:
    bool is_key(std::string_view name) const override { return name == "F"; }
    bool accepts_press() const override;  // not while the clock is frozen
    int stock() const override;
    int shop_place() const override { return 0; }
    void use() override;
    int overlay_frame() const override { return 0; }
    // The frozen time left, as a shrinking bar from the button's left edge.
    void draw_extra(Canvas& canvas) const override;
};

class BoosterButton : public PowerUpButton {
public:
    BoosterButton() { sprite = "spr_pu_booster"; }
    std::string_view kind() const override { return "BoosterButton"; }
    std::string_view flash_sprite() const override { return "spr_pu_booster_flash"; }

protected:
    bool is_key(std::string_view name) const override { return name == "B"; }
    int stock() const override;
    int shop_place() const override { return 2; }
    void use() override;
    int overlay_frame() const override { return 1; }
};

// Arming costs nothing: the chip press that pops (Chip::on_press) and the Board's
// handling of that press (which spends one Popper) do the work. While armed the button
// clears the hint and spins a marker over every chip, drawn in front of everything
// unless a board is being dealt.
class PopperButton : public PowerUpButton {
public:
    static constexpr int kArmedDepth = -1000;

    PopperButton() { sprite = "spr_pu_popper"; }

    std::string_view kind() const override { return "PopperButton"; }
    std::string_view flash_sprite() const override { return "spr_pu_popper_flash"; }
    void on_frame() override;
    void on_end_frame() override;
    void on_draw(Canvas& canvas) override;

protected:
    bool is_key(std::string_view name) const override { return name == "P" || name == "RightShoulder"; }
    int stock() const override;
    int shop_place() const override { return 1; }
    void use() override;
    int overlay_frame() const override { return 2; }
    bool overlay_shown() const override;
};

// "+5" over the clock's digits when a Booster is used: it grows by 0.05 of its size and
// fades by 0.03 a frame, and goes once faded or out of the visible area.
class BoosterBurst : public Object {
public:
    std::string_view kind() const override { return "BoosterBurst"; }
    void on_create() override;
    void on_end_frame() override;
    void describe(nlohmann::json& out) const override;
};
