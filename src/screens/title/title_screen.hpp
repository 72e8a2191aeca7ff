// The title: the hub start-up ends on. Two play buttons (classic and timer) slide the
// title up and out of sight into the game's own scroll-in; the shop, the leaderboards,
// the achievements and the options are a press away.
#pragma once

#include <array>
#include <functional>

#include "kit/button.hpp"
#include "platform/screen.hpp"

namespace title {
inline constexpr double kLogoY = 250;
inline constexpr double kPlayY = 560, kTimerPlayY = 720;
inline constexpr double kDailyY = 443;  // between the tagline and the classic button
inline constexpr double kBestScoreY = kDesignH * 4.0 / 5;  // four fifths of the title's height
inline constexpr double kRoundRowY = 1030;
inline constexpr std::array<double, 3> kRoundX{180, 320, 460};
// The play scroll: the view slides down this much a frame; the game opens once its top
// lies below kScrollEndY.
inline constexpr double kScrollStep = 50;
inline constexpr double kScrollEndY = 2372;
inline constexpr int kBannerDelay = 10;  // frames before the interstitial is asked for
}  // namespace title

class Runtime;

// What the title asks of the floor above it, filled in when the game is made
// (game/game.cpp); left empty, no play button says it continues.
struct TitleHooks {
    // Whether the play button of `mode` (0 classic, 1 timer) would continue a saved game.
    std::function<bool(Runtime&, int)> saved_game_waits;
};
TitleHooks& title_hooks();

// What both play buttons share: the mode they start and the scroll into the game. Once a
// scroll has started, every further release on a play button is ignored, so the title
// never slides twice as fast or changes its mode half way.
class PlayButtonBase : public Button {
    friend void start_play_scroll(Screen&, int);

public:
    int scrolling = 0;  // 1 once released: the view slides down every frame
    int continues = 0;  // 1: a saved game of this mode waits, and the button says so
    void on_create() override;
    void on_frame() override;
    void on_draw(Canvas& canvas) override;
    void describe(nlohmann::json& out) const override;

    int mode() const { return mode_; }

protected:
    explicit PlayButtonBase(int mode) : mode_(mode) {}
    void on_click() override;

private:
    int mode_;
};

class PlayButton : public PlayButtonBase {
public:
    PlayButton() : PlayButtonBase(0) { main_action = true; }
    std::string_view kind() const override { return "PlayButton"; }
};

class TimerPlayButton : public PlayButtonBase {
public:
    TimerPlayButton() : PlayButtonBase(1) {}
    std::string_view kind() const override { return "TimerPlayButton"; }
    void on_draw(Canvas& canvas) override;  // also "best score: " and the best timer result, tagged TIMER
};

// Today's daily board: one classic deal for everyone, ranked on its first finished game
// and practice after it. Shown only where a server is set; until the server has told
// today's board it says plainly that the daily board needs the server, and a classic
// game waiting to be continued is finished first, so that the daily game never takes
// its place.
class DailyButton : public Button {
public:
    std::string_view kind() const override { return "DailyButton"; }
    void on_create() override;
    void on_draw(Canvas& canvas) override;
    void describe(nlohmann::json& out) const override;

    // The line under the date: what a press would do now.
    std::string status() const;

protected:
    bool accepts_press() const override;
    void on_click() override;
};

class TitleShopButton : public Button {
public:
    std::string_view kind() const override { return "TitleShopButton"; }
    void on_create() override;
    void on_click() override;
};

// The leaderboards and achievements views. On Android a player who is not signed in is
// signed in first; the view opens without waiting for it.
class TitleLeaderboardButton : public Button {
public:
    std::string_view kind() const override { return "TitleLeaderboardButton"; }
    void on_create() override;
    void on_click() override;
};

class TitleAchievementsButton : public Button {
public:
    std::string_view kind() const override { return "TitleAchievementsButton"; }
    void on_create() override;
    void on_click() override;
};

// Asks for the second ad network's interstitial, once a run, shortly after the title opens.
class TitleBanner : public Object {
public:
    std::string_view kind() const override { return "TitleBanner"; }
    void on_create() override { alarm[0] = title::kBannerDelay; }
    void on_alarm(int index) override;
};

void build_title_screen(Screen& screen);

// Starts the play scroll of the title's button for `mode` (0 classic, 1 timer), as a
// release on it would.
void start_play_scroll(Screen& title, int mode);
