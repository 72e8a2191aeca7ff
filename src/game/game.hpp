// The game as the runtime runs it: its record, its screens and how the runner dumps
// and sets its state.
#pragma once

#include "platform/runtime.hpp"

Game make_game();
