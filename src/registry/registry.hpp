// The assembled game, as the runtime runs it: its record, the screen registry, the hooks
// of the floors below filled in, and how the runner dumps and sets its state. The
// programs (the game's mains, the server) build their runtimes on it.
#pragma once

#include <memory>

#include "platform/game.hpp"

class GameRecorder;

// `recorder` records the games played (one of its own when none is given).
Game make_game(std::shared_ptr<GameRecorder> recorder = nullptr);
