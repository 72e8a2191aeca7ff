// The names of the game's screens: what `goto_screen` opens, what `Screen::kind()`
// answers and what the record's `room_prev` remembers. The game builds a screen for each
// (game/game.cpp); the runner's --start and `goto` take the same names.
#pragma once

#include <string_view>

namespace screens {
inline constexpr std::string_view kSplash = "SplashScreen";
inline constexpr std::string_view kLogin = "LoginScreen";
inline constexpr std::string_view kInit = "InitScreen";
inline constexpr std::string_view kTitle = "TitleScreen";
inline constexpr std::string_view kOptions = "OptionsScreen";  // over a kept game
inline constexpr std::string_view kTitleOptions = "TitleOptionsScreen";
inline constexpr std::string_view kGame = "GameScreen";
inline constexpr std::string_view kGameOver = "GameOverScreen";
inline constexpr std::string_view kShop = "ShopScreen";
inline constexpr std::string_view kTutorialDone = "TutorialDoneScreen";
inline constexpr std::string_view kHowToPlay = "HowToPlayScreen";
inline constexpr std::string_view kStats = "StatsScreen";
inline constexpr std::string_view kWatch = "WatchScreen";  // a replay played again
}  // namespace screens
