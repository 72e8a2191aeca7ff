// What the rank indexes hold and answer: a player's best with the order it was set in,
// and the window of rows around a player.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// One player's best: `order` grows with each best set, so of two equal results the one
// of the lower order ranks first.
struct RankEntry {
    std::int64_t player = 0, order = 0, result = 0;
};

// (player, result) pairs in rank order, the first at rank `first`; `rank` is the rank of
// the player they were asked around.
struct RankWindow {
    std::int64_t rank = 0, first = 0;
    std::vector<std::pair<std::int64_t, std::int64_t>> rows;
};
