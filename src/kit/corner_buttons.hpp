// The corner buttons that several screens share: the cog at the top-right corner of a
// game or the title, the back arrow at the top-left corner of the options and the shop,
// and the options' sound toggle where the cog would be.
#pragma once

#include <functional>

#include "kit/button.hpp"

class Runtime;

// How a game goes home from its options (filled in by the top, which owns the saved game):
// writes the game down for the title's CONTINUE and says true, or says false while a move
// is still under way, to be asked again in the next frame.
struct HomeHooks {
    std::function<bool(Runtime&)> keep_game;
};
HomeHooks& home_hooks();

namespace corner {
inline constexpr double kInset = 10;  // the cog, toggle and back arrow hang this far in
inline constexpr double kButton = 80;  // a fingertip (44 CSS px) on the narrowest phone
}  // namespace corner

// The cog at the top-right corner of the view. From a game it keeps the game and opens
// `OptionsScreen` (Esc does the same, the desktop's pause); elsewhere `TitleOptionsScreen`.
// On a game it also notices the game being resumed, and carries out a new game or the
// way home the options asked for.
class OptionsButton : public Button {
public:
    std::string_view kind() const override { return "OptionsButton"; }
    void on_create() override;
    void on_begin_frame() override;
    void on_key(std::string_view name) override;
    void on_click() override;

private:
    void place_in_corner();  // it follows the view, so it stays in the corner while it scrolls
};

// The back arrow at the top-left corner: the screen that opened this one, or the title
// when nobody said. Esc does the same. From the shop at the end of the tutorial's tour it
// ends the tour and opens a game.
class BackButton : public Button {
public:
    // Set by a screen whose popups must be answered first (the shop's video offer):
    // while it says so, presses and Esc are ignored.
    std::function<bool()> press_blocked;

    std::string_view kind() const override { return "BackButton"; }
    void on_create() override;
    void on_begin_frame() override;
    void on_key(std::string_view name) override;
    void on_click() override;

protected:
    bool accepts_press() const override { return !press_blocked || !press_blocked(); }
};

// Frame 0 muted, frame 1 sound on; a press flips it, saves it and is heard (or not) at once.
class SoundToggle : public Button {
public:
    std::string_view kind() const override { return "SoundToggle"; }
    void on_create() override;
    void on_begin_frame() override;
    void on_click() override;
};
