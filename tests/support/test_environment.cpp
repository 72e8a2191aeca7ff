// The tests draw and play through SDL's dummy drivers: no display and no sound card are
// needed. A driver chosen in the environment still wins.
#include <cstdlib>

namespace {
const bool kDummyDrivers = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace
