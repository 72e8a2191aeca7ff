// The catalogue of what the game sends to the game services and to analytics: the
// twelve achievements with the names their view shows, the score thresholds, and the
// posts the Parts of the game make at their moments. Every post is made only while the
// client is available at that moment; otherwise it is skipped, not kept for later.
#pragma once

#include <array>
#include <string>
#include <string_view>

class Runtime;
struct GameState;

namespace achievements {

struct Entry {
    const char* id;
    const char* name;
};
// In the order of their identifiers: six score milestones, a coin star, the three
// collections, a shared best score and a power-up used.
const std::array<Entry, 12>& all();

// Achievements 1 to 6 are earned by a score strictly above these.
inline constexpr std::array<long long, 6> kScoreAbove{9999, 49999, 99999, 149999, 299999, 749999};

// Posts `id` at 100 per cent, when the client is available.
void post(Runtime& runtime, std::string_view id);
// Game over: the total and the best timer result to the leaderboard, then every score
// achievement whose threshold `total` passes.
void post_game_over(Runtime& runtime, long long total, long long best_timer_score);
// After the shop's buy button saves: all boards (8), the UE item and chip sets 0 to 8 (9),
// all backgrounds (10), in that order.
void post_collections(Runtime& runtime, const GameState& state);

}  // namespace achievements
