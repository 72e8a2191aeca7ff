// The game's own views of the game services, over the current screen: the leaderboards
// (tabs Daily, Classic and Timer; the top with the player's own rows marked; offline, the
// player's own bests and one line that says so), the achievements (all twelve, the day
// each was earned, the progress of those that count), and the short notice of an
// achievement just earned, which takes no press.
#pragma once

#include <memory>
#include <string_view>

#include "platform/overlay.hpp"

class Runtime;

std::unique_ptr<Overlay> make_leaderboards_view(Runtime& runtime);
std::unique_ptr<Overlay> make_achievements_view(Runtime& runtime);
// Play online on or off, and the name on the boards; only where a server is set.
std::unique_ptr<Overlay> make_online_view(Runtime& runtime);
// The first time the boards open online: the generated name offered, to keep or type
// over. Null once offered, or without an account online.
std::unique_ptr<Overlay> make_name_offer(Runtime& runtime);
// Two seconds at the foot of the screen, clear of the board's top row.
std::unique_ptr<Overlay> make_earned_notice(std::string_view achievement_id);
// The same notice as a daily game played again opens: it is practice, not ranked.
std::unique_ptr<Overlay> make_practice_notice();

// What that notice says.
inline constexpr const char* kPracticeLine = "Practice: today's ranked game is played";
// The line the leaderboards show while the server cannot be reached.
inline constexpr const char* kOfflineLine = "Offline: only your own bests are shown";
// The server's rules for a name, shown before any refusal.
inline constexpr const char* kNameRules = "1 to 16 letters or digits, spaces, . _ -";
