// The game in the page: the browser backend wired to a runtime, driven by the
// browser's animation frames at the game's frame rate, with the test hook
// window.stackwell.dump() that returns the runner's dump as JSON text.
#pragma once

#include <cstdint>

#include "platform/audio.hpp"
#include "platform/runtime.hpp"
#include "platform/sprites.hpp"
#include "platform/start.hpp"

struct WebOptions {
    std::uint64_t seed = 0;
    StartChoice start;
    SpriteCatalogue sprites;
    SoundCatalogue sounds;
};

// Starts the game and returns at once; the page's main loop keeps it running.
// Returns 2 for a start screen the game lacks.
int run_web(Game game, WebOptions options);
