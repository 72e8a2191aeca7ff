// The six buttons of the game over. Each waits one view height above its place until
// the result is counted, then drops in at its turn, one after the other, with a tap.
// They grow while pressed and act on release like every button of the game.
#pragma once

#include "kit/button.hpp"

namespace game_over {
inline constexpr double kNewGameY = 800;
inline constexpr double kRoundRowY = 934;
inline constexpr double kRoundX[3] = {170, 320, 470};
inline constexpr double kLastRowY = 1056, kShareX = 170, kOfferX = 470;
inline constexpr double kButtonDrop = 280;   // units a frame while a button drops in
inline constexpr double kArmedScale = 1.2;
inline constexpr double kNewGameScroll = 50;  // units a frame the view slides into the next game
}  // namespace game_over

class ScoreBox;

class GameOverButton : public Button {
public:
    double place_y = 0;  // where it lands

    void on_create() final;
    void on_frame() override;
    void describe(nlohmann::json& out) const override;
    // 1, or 1.2 while pressed.
    double scale() const { return draw == 1 ? armed_scale : 1; }
    // The value of the ScoreBox's `done` at which it drops in.
    int turn() const { return turn_; }

protected:
    explicit GameOverButton(int turn) : turn_(turn) {}
    // Gives the button its picture (take_picture); runs as it is created.
    virtual void take_face() = 0;
    bool accepts_press() const override;
    ScoreBox* score_box() const;

private:
    int turn_;
};

// A new game of the same mode: the view slides down out of the summary, and the game
// slides in from above as it does from the title.
class NewGameButton : public GameOverButton {
public:
    int scrolling = 0;  // 1 once released
    NewGameButton() : GameOverButton(2) { main_action = true; }
    std::string_view kind() const override { return "NewGameButton"; }
    void on_frame() override;
    void describe(nlohmann::json& out) const override;

protected:
    void take_face() override;
    void on_click() override;
};

class GameOverLeaderboardButton : public GameOverButton {
public:
    GameOverLeaderboardButton() : GameOverButton(3) {}
    std::string_view kind() const override { return "GameOverLeaderboardButton"; }

protected:
    void take_face() override;
    void on_click() override;
};

class GameOverAchievementsButton : public GameOverButton {
public:
    GameOverAchievementsButton() : GameOverButton(4) {}
    std::string_view kind() const override { return "GameOverAchievementsButton"; }

protected:
    void take_face() override;
    void on_click() override;
};

// Back to the title.
class HomeButton : public GameOverButton {
public:
    HomeButton() : GameOverButton(5) {}
    std::string_view kind() const override { return "HomeButton"; }

protected:
    void take_face() override;
    void on_click() override;
};

// Shares the best timer result through the platform's share sheet, and notices, once
// per share, that the player sent it.
class ShareButton : public GameOverButton {
public:
    // The button's size, where a popover sheet (iOS) points at it.
    int width = 284, height = 96;

    ShareButton() : GameOverButton(6) {}
    std::string_view kind() const override { return "ShareButton"; }
    void on_frame() override;
    void describe(nlohmann::json& out) const override;

protected:
    void take_face() override;
    void on_click() override;

private:
    void check_sheet();
    // Whether the sheet's present "sent" has been acted on: a sheet reports it until the
    // next share begins, and it earns the achievement once.
    bool reported_ = false;
};

// The last button: an offer. Its customise face leads to the shop (a new game follows
// it); its video face asks for a rewarded video, every few game overs. Once every
// button has landed it bobs, to catch the eye.
class GameOverOfferButton : public GameOverButton {
public:
    enum class Face { customise = 0, video = 1 };
    Face face = Face::customise;
    double bob = 0;  // degrees: the bob is 10 units up and down, 3 degrees a frame

    GameOverOfferButton() : GameOverButton(7) {}
    std::string_view kind() const override { return "GameOverOfferButton"; }
    void on_frame() override;
    void describe(nlohmann::json& out) const override;

protected:
    void take_face() override;
    void on_click() override;
};
