/*
 * Reads a double strictly, refusing text that strtod would accept only in part, and writes one
 * with the fewest digits that read back equal.
 */
#include "platform/decimal.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

std::optional<double> read_double(std::string_view text) {
    if (text.empty() || text.front() == '+' || text.front() == ' ' || text.front() == '\t' ||
        text.find_first_of("xX\n\r\f\v") != std::string_view::npos)
        return std::nullopt;
    const std::string copy(text);  // strtod wants the text to end in a NUL
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    // Only overflow is refused; a number too small for a double passes as zero or a tiny value.
    if (errno == ERANGE && std::isinf(value)) return std::nullopt;
    return value;
}

std::string shortest_text(double value) {
    char buffer[32];
    // Seventeen digits are enough for any finite double; 0.1 stops at one.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
}
