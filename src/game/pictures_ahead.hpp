// The pictures of the screen a player can reach next from the one open now: the game
// from the title, the game over from the game. They are found by playing that screen
// for a moment in a headless rehearsal on a copy of the record, which saves nothing and
// reaches no outside service, so the window can paint them while its screen is still.
#pragma once

#include <string>
#include <utility>
#include <vector>

class Runtime;

// Sprite names and frames, those of the screen the player sees first; none from a screen
// with no usual next one.
std::vector<std::pair<std::string, int>> rehearsed_pictures(const Runtime& live);
