// The options: the cog on the title and on a game, the two options screens it opens
// (a game left for them is kept, frozen, until the player comes back), their back
// arrow (which the shop shares), the sound toggle and the list of option buttons.
#pragma once

#include <functional>

#include "kit/button.hpp"
#include "platform/screen.hpp"

namespace options {
inline constexpr double kCornerInset = 10;  // the cog, toggle and back arrow hang this far in
inline constexpr double kCornerButton = 80;  // a fingertip (44 CSS px) on the narrowest phone
inline constexpr double kHeadingY = 250;
inline constexpr double kFirstOptionY = 420, kOptionStep = 124;
inline constexpr double kOptionW = 460, kOptionH = 104;
}  // namespace options

// The cog at the top-right corner of the view. From a game it keeps the game and opens
// `OptionsScreen` (Esc does the same, the desktop's pause); elsewhere `TitleOptionsScreen`.
// On a game it also notices the game being resumed, and carries out a new game the
// options asked for.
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

// The buttons of the options list share the touch rule and their look.
class OptionButton : public Button {
protected:
    // Frame of the options sheet: 0 new game, 1 shop, 2 leaderboards, 3 achievements.
    void take_option_picture(int sheet_frame);
};

class NewGameOption : public OptionButton {
public:
    std::string_view kind() const override { return "NewGameOption"; }
    void on_create() override { take_option_picture(0); }
    void on_click() override;
};

class ShopOption : public OptionButton {
public:
    std::string_view kind() const override { return "ShopOption"; }
    void on_create() override { take_option_picture(1); }
    void on_click() override;
};

class LeaderboardOption : public OptionButton {
public:
    std::string_view kind() const override { return "LeaderboardOption"; }
    void on_create() override { take_option_picture(2); }
    void on_click() override;
};

class AchievementsOption : public OptionButton {
public:
    std::string_view kind() const override { return "AchievementsOption"; }
    void on_create() override { take_option_picture(3); }
    void on_click() override;
};

void build_options_screen(Screen& screen);        // reached from a game
void build_title_options_screen(Screen& screen);  // reached from the title
