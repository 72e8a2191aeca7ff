// How a run opens, as every backend does it: the game's own first screen, or a screen
// asked for by name (the command line's --start, the page's ?start=), opened directly
// once the save files are loaded as start-up would and the record is prepared (--mode),
// with the run-long service objects already there.
#pragma once

#include <functional>
#include <string>

#include "platform/runtime.hpp"

struct StartChoice {
    std::string screen;                     // empty: the game's own first screen
    std::function<void(Runtime&)> prepare;  // may be empty; runs before `screen` opens
};

// Whether the game has the screen asked for (the first screen always counts).
bool can_start(const Game& game, const StartChoice& start);
// Opens the first screen of the run.
void open_start(Runtime& rt, const StartChoice& start);
