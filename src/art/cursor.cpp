// The column cursor of the keys and the game controller: a rounded frame round one
// column's well, shaped like the wells themselves, with a soft glow so it reads on every
// board, and a marker over it where the lifted chip would hover.
#include <string>

#include "art/draw.hpp"
#include "art/painters.hpp"
#include "art/palette.hpp"

namespace art::paint {

std::string column_cursor() {
    using namespace draw;
    constexpr double kW = kColumnCursorW, kH = kColumnCursorH, kInset = 6, kRadius = 20;
    Doc d(static_cast<int>(kW), static_cast<int>(kH));
    const std::string frame = rounded_d(kInset, kInset + 40, kW - 2 * kInset, kH - 2 * kInset - 40, kRadius);
    d.put(path(frame, "none", cat("stroke='", kGoldLight, "' stroke-width='12' opacity='0.55' filter='", d.blur(4), "'")));
    d.put(path(frame, css(kWhite), "opacity='0.08'"));
    d.put(path(frame, "none", cat("stroke='", kWhite, "' stroke-width='5'")));
    // A small downward marker above the frame: the action goes into this column.
    d.put(path(cat("M", kW / 2 - 16, " 6 L", kW / 2 + 16, " 6 L", kW / 2, " 30 Z"), css(kGold),
               cat("stroke='", darken(kGold, 0.4), "' stroke-width='2'")));
    return d.finish();
}

}  // namespace art::paint
