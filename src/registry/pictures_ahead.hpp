// The pictures a player may soon need, for a backend to prepare while the current screen
// is on display: the ones a screen shows only now and then (a merge's popup, a refused
// drop) and the screens it leads to (the game from the title, the game over from the
// game), in the looks the player has equipped.
#pragma once

#include <vector>

#include "platform/runtime.hpp"

std::vector<PictureRef> pictures_ahead(const Runtime& rt);
