/*
 * Rebuilds the column tops in one pass over the chips, resets every chip's flags in a second, and
 * writes the board's selected chip last so that it wins its column's slot.
 */
#include "core/slots.hpp"

#include "core/board.hpp"
#include "core/chip.hpp"
#include "platform/runtime.hpp"

Chip* slot_chip(const Screen& screen, int column) {
    return screen.get<Chip>(state(screen.runtime()).slot[column]);
}

void refresh_slots(Screen& screen) {
    if (screen.count<Chip>() < 2) return;
    GameState& s = state(screen.runtime());
    s.slot.fill(ObjectId::none());
    screen.each<Chip>([&](Chip& chip) {
        const int k = geo::column_of(chip.x);
        if (k < 0) return;
        bool covered = false;
        const Box lifted = chip.bbox().moved(0, -50);
        screen.each<Chip>([&](Chip& other) {
            if (!covered && &other != &chip && other.solid && lifted.overlaps(other.bbox())) covered = true;
        });
        if (!covered) s.slot[k] = chip.id();
    });
    // The covering test above reads `solid`, so the flags are restored only after it has finished
    // for every chip.
    screen.each<Chip>([](Chip& chip) {
        chip.solid = true;
        chip.depth = Chip::kNormalDepth;
    });
    if (Board* board = screen.first<Board>())
        if (Chip* lifted = screen.get<Chip>(board->select))
            if (const int k = geo::column_of(lifted->x); k >= 0) s.slot[k] = lifted->id();
}
