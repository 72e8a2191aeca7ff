// The assembled game, as the runtime runs it: its record, the screen registry, the hooks
// of the floors below filled in, and how the runner dumps and sets its state. The
// programs (the game's mains, the server) build their runtimes on it.
#pragma once

#include "platform/game.hpp"

Game make_game();
