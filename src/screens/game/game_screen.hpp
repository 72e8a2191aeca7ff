// The game screen: what it does when it opens, and the objects it holds from the start.
#pragma once

#include <vector>

#include "platform/object.hpp"
#include "platform/screen.hpp"

// The solid line under the columns that a chip in row 1 rests on.
class Floor : public Object {
public:
    Floor();
    std::string_view kind() const override { return "Floor"; }
};

void build_game_screen(Screen& screen);

// Empties column (0..5) and stacks chips of the given levels in it, bottom first, resting
// in its rows; then brings the column tops up to date. The runner's `place` uses it, and
// so do tests that need a board of their own.
void place_column(Screen& screen, int column, const std::vector<int>& levels);
