/*
 * Opens a run on its starting screen; an empty name takes the ordinary path, on which open_start
 * calls neither load_saves nor prepare.
 */
#include "platform/start.hpp"

bool can_start(const Game& game, const StartChoice& start) {
    return start.screen.empty() || game.screens.contains(start.screen);
}

void open_start(Runtime& rt, const StartChoice& start) {
    if (start.screen.empty()) {
        rt.start(rt.game().first_screen);
        return;
    }
    if (rt.game().load_saves) rt.game().load_saves(rt);
    if (start.prepare) start.prepare(rt);
    rt.start(start.screen, rt.game().start_services);
}
