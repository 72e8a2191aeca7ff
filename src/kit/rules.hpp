// The numbers the rules play by, each named once here: the timer game's clock and what
// moves it, the power-ups, and the chips' top level.
#pragma once

#include <cstdint>

namespace rules {

// The board: six columns of up to seven chips.
inline constexpr int kColumns = 6;
inline constexpr int kRows = 7;

// A timer game's full clock: where it starts, and the most it ever holds.
inline constexpr int kClockSeconds = 15;
// Each merge of a timer game adds this much to the clock, up to the full clock.
inline constexpr int kMergeBonusSeconds = 2;
// The Freezer stops the clock this long; the Booster adds this much, up to the full clock.
inline constexpr int kFreezerSeconds = 5;
inline constexpr int kBoosterSeconds = 5;

// The level of a 2048, the chip that nothing merges past.
inline constexpr int kTopLevel = 10;
// What the chips of every deal add up to: one 2048's worth.
inline constexpr std::int64_t kDealTotal = 2048;

}  // namespace rules
