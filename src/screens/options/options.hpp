// The options: the two screens the cog opens (a game left for them is kept, frozen,
// until the player comes back), with their back arrow, the sound toggle and the list
// of option buttons. The cog, the arrow and the toggle are the kit's corner buttons.
#pragma once

#include "kit/button.hpp"
#include "platform/screen.hpp"

namespace options {
inline constexpr double kHeadingY = 250;
inline constexpr double kFirstOptionY = 420, kOptionStep = 124;
inline constexpr double kOptionW = 460, kOptionH = 104;
}  // namespace options

// The buttons of the options list share the touch rule and their look.
class OptionButton : public Button {
protected:
    // Frame of the options sheet: 0 new game, 1 shop, 2 leaderboards, 3 achievements,
    // 4 home, 5 how to play, 6 stats.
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

// Where a server is set: Play online and the name on the boards.
class OnlineOption : public OptionButton {
public:
    std::string_view kind() const override { return "OnlineOption"; }
    void on_create() override { take_picture("spr_online_option", 0, options::kOptionW, options::kOptionH); }
    void on_click() override;
};

// Where the ONLINE entry stands: it comes as soon as the services are online (the page
// finds its server a moment after it starts), and never without a server.
class OnlineOptionSlot : public Object {
public:
    std::string_view kind() const override { return "OnlineOptionSlot"; }
    void on_frame() override;
};

class AchievementsOption : public OptionButton {
public:
    std::string_view kind() const override { return "AchievementsOption"; }
    void on_create() override { take_option_picture(3); }
    void on_click() override;
};

// On a game's options: the game is kept, written down for the title's CONTINUE as
// quitting does, and the title opens.
class HomeOption : public OptionButton {
public:
    std::string_view kind() const override { return "HomeOption"; }
    void on_create() override { take_option_picture(4); }
    void on_click() override;
};

class HowToPlayOption : public OptionButton {
public:
    std::string_view kind() const override { return "HowToPlayOption"; }
    void on_create() override { take_option_picture(5); }
    void on_click() override;
};

class StatsOption : public OptionButton {
public:
    std::string_view kind() const override { return "StatsOption"; }
    void on_create() override { take_option_picture(6); }
    void on_click() override;
};

void build_options_screen(Screen& screen);        // reached from a game
void build_title_options_screen(Screen& screen);  // reached from the title
