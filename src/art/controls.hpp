// The shapes every control around a game is made of: the chip-like tile, the round
// button and the pill of the play buttons and lists. Shared by the title, the options
// and the game-over pictures so that all of them look like one game.
#pragma once

#include <string_view>

#include "art/draw.hpp"

namespace art::draw {

// A chip-like tile: a face over a darker base, with a soft gloss; `label` in its middle.
void tile(Doc& d, double x, double y, double w, double h, Rgb face, std::string_view label, double size,
          Rgb ink = kWhite);
// A round button: a disc of `colour` with a soft base and a thin light rim.
void disc(Doc& d, double cx, double cy, double r, Rgb colour);
// A pill filling a w x h picture: its face spans y = 2 to h - 12, with its base below.
void pill(Doc& d, double w, double h, Rgb colour);
// The middle of a pill's face, where its words and marks go.
inline double pill_middle(double h) { return (h - 14) / 2 + 2; }

}  // namespace art::draw
