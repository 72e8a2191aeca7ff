// What the board hands over to the floors above it: the hint (assist/) and the
// tutorial's first board (tutorial/). The game fills these in when it is made
// (game/game.cpp); a hook left empty does nothing.
#pragma once

#include <functional>

class Screen;

struct BoardHooks {
    // Starts the screen's hint finder, replacing any that runs.
    std::function<void(Screen&)> start_hint;
    // The board was touched: a hint finder that runs starts its wait over.
    std::function<void(Screen&)> restart_hint;
    // Creates the builder of the tutorial's board, which deals in place of a preset.
    std::function<void(Screen&)> deal_tutorial_board;
};

BoardHooks& board_hooks();
