// The twelve achievements, in the order of their identifiers, with the names the
// achievements view shows. The posts themselves are made where their moments are: the
// board and the game-over screen (scores, core/score_achievements.hpp), the star (a coin
// star), the shop's buy button (collections), the share (a shared best) and the
// power-ups; each only while the game services are available.
#pragma once

#include <array>

namespace achievements {

struct Entry {
    const char* id;
    const char* name;
};
// Six score milestones, a coin star, the three collections, a shared best score and a
// power-up used.
const std::array<Entry, 12>& all();
// The two leaderboards, classic first, with the names the best-scores view shows.
const std::array<Entry, 2>& leaderboards();

}  // namespace achievements
