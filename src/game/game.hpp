// The game as the runtime runs it: its record, its screens and how the runner dumps
// and sets its state.
#pragma once

#include "platform/runtime.hpp"

Game make_game();

// Start-up's loading step: reads both save files, resets the values of a run and sets
// the master volume. The loading screen runs it, and so does the runner before it opens
// a screen directly.
void load_saves(Runtime& runtime);
