// The column-top table slot1..slot6 of the game state, and the rule that keeps it
// current. Every rule that needs the top of a column reads its slot.
#pragma once

#include "core/board_geometry.hpp"
#include "kit/game_state.hpp"
#include "platform/screen.hpp"

class Chip;

// Recomputes the slots from the chips on the screen. With fewer than two chips it
// changes nothing. Afterwards every chip is solid and back on the normal layer, and a
// lifted chip names the slot of the column it hangs over.
void refresh_slots(Screen& screen);

// The live chip a slot names, or null for none, the empty mark 0, or a chip since gone.
Chip* slot_chip(const Screen& screen, int column);
