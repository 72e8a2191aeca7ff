// Where things are on the board. Every number a rule tests is named here once.
#pragma once

#include <array>

#include "kit/rules.hpp"

namespace geo {

inline constexpr int kColumns = rules::kColumns;
inline constexpr int kRows = rules::kRows;
// A chip's x in column k (0-based here, columns 1..6 for the player).
inline constexpr std::array<double, kColumns> kColumnLeft{40, 136, 232, 328, 424, 520};
// Chip tops of rows 1 (bottom) to 7 (top).
inline constexpr std::array<double, kRows> kRowTop{912, 816, 720, 624, 528, 432, 336};
inline constexpr double kChipW = 80;
inline constexpr double kChipH = 96;
inline constexpr double kFloorY = 912 + kChipH;  // lower edge of a row-1 chip
inline constexpr double kLiftRowY = 235;         // a lifted chip waits with its top here
inline constexpr double kRoomAboveY = 352;       // top chip below this: it is in row 6 or lower
inline constexpr double kTopRowY = 336;          // top chip here: the column is full
inline constexpr double kOverFullY = 327;        // came to rest above this: lies on a row-7 chip
inline constexpr double kHiddenY = 160;          // chips above this are not drawn
inline constexpr double kLiftStep = 50;          // a lifted chip rises and falls 50 a frame

// The board picture: its top edge is the line above which a touch is not a board touch.
inline constexpr double kBoardX = 20;
inline constexpr double kBoardTop = 232;
inline constexpr double kBoardW = 600;
inline constexpr double kBoardH = 880;

// The HUD fields where the Board draws its numbers.
inline constexpr double kScoreX = 180, kScoreY = 110;
inline constexpr double kSecondX = 460, kSecondY = 110;
inline constexpr double kHudTextSize = 40;
// The HUD's small numbers: the coin count and the power-up stocks. No number on a chip
// is drawn smaller, so a 2048 reads as easily as the stock beside it.
inline constexpr double kHudSmallTextSize = 26;
inline constexpr double kClockX = 470, kClockY = 158;
inline constexpr double kSecondsX = 575, kSecondsY = 190;
inline constexpr double kNewBestX = 460, kNewBestY = 21;  // above the "BEST" label, clear of it

// The column (0..5) whose tap band holds x, or -1: column 1 is 39 < x <= 135, each band
// 96 wide, and column 6 stops short of 600.
inline int column_at(double x) {
    if (x <= 39 || x >= 600) return -1;
    for (int k = 0; k < kColumns; ++k)
        if (x <= 135 + 96 * k) return k;
    return -1;
}

// The column (0..5) whose left edge is exactly x, or -1.
inline int column_of(double x) {
    for (int k = 0; k < kColumns; ++k)
        if (x == kColumnLeft[k]) return k;
    return -1;
}

}  // namespace geo
