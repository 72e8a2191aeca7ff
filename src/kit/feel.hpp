// What the player feels and hears beyond sound: a short buzz at the moments that matter
// (a merge chain, a refusal, a game over), silent while the sound is off, and whether
// decoration (twinkles, bobbing, turning rays, sparkles) stands still for a player who
// asked for less motion. The rules' timing never depends on either.
#pragma once

#include "kit/game_state.hpp"
#include "platform/device.hpp"
#include "platform/runtime.hpp"

namespace feel {
inline constexpr int kChainBuzz = 25, kRefusalBuzz = 60, kGameOverBuzz = 120;  // milliseconds
}  // namespace feel

inline void buzz(Runtime& rt, int ms) {
    if (state(rt).sound > 0) rt.device().vibrate(ms);
}

inline bool decoration_still(Runtime& rt) { return rt.device().reduced_motion(); }
