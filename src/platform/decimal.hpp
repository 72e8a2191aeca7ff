// Decimal text of doubles, read and written alike by every compiler the game is built
// with (the browser build's standard library has no floating-point from_chars/to_chars).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The number that the whole of `text` spells ("-2.5", "1e3", ".5", "inf"), or nothing:
// no leading space or '+', no hexadecimal, nothing out of a double's range.
std::optional<double> read_double(std::string_view text);

// The shortest text that reads back as exactly `value` ("0.1", "2.5", "1e-05").
std::string shortest_text(double value);
