// The game as the runtime runs it: its record, its screens and how the runner dumps
// and sets its state.
#pragma once

#include <memory>

#include "platform/runtime.hpp"

class GameRecorder;

// `recorder` records the games played (one of its own when none is given).
Game make_game(std::shared_ptr<GameRecorder> recorder = nullptr);
