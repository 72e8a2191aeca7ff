/*
 * Holds the one set of hooks, made on the first call.
 */
#include "core/board_hooks.hpp"

BoardHooks& board_hooks() {
    static BoardHooks hooks;
    return hooks;
}
