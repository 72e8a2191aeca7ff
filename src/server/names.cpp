/*
 * Judges a name and says in words what is wrong with it; an empty answer means it passes.
 * name_fault decodes the UTF-8 one code point at a time with ICU and returns at the first fault,
 * so the order of its checks decides which reason is given.
 */
#include "server/names.hpp"

#include <cstdio>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace {

std::string code_point(UChar32 c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// A character a player can see, as it is, in quotes: the words a refusal shows them.
std::string quoted(UChar32 c) {
    uint8_t bytes[U8_MAX_LENGTH];
    int32_t n = 0;
    U8_APPEND_UNSAFE(bytes, n, c);
    return "\"" + std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n)) + "\"";
}

bool is_mark(UChar32 c) {
    const auto type = u_charType(c);
    return type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK;
}

}  // namespace

std::string name_fault(std::string_view name) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(name.data());
    const auto length = static_cast<int32_t>(name.size());
    int count = 0;
    UChar32 previous = -1;
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return "the name is not valid UTF-8";
        // Stops one past the limit; the check after the loop then reports the length, and nothing
        // further on is examined.
        if (++count > kMaxNameCharacters) break;
        if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL) ||
            u_iscntrl(c))
            return "the name holds " + code_point(c) + ", a control, invisible or direction character";
        const bool letter = u_isalpha(c) || u_isdigit(c);
        // A combining mark needs a base: "e" then U+0301 passes as two characters, but the same
        // mark at the start or after a space is refused.
        const bool mark = is_mark(c) && previous >= 0 && (u_isalpha(previous) || u_isdigit(previous) || is_mark(previous));
        if (!letter && !mark && c != ' ' && c != '.' && c != '_' && c != '-')
            return "the name holds " + quoted(c) + ", which is not a letter, a digit, a space, '.', '_' or '-'";
        previous = c;
    }
    if (count == 0 || count > kMaxNameCharacters)
        return "a name has 1 to " + std::to_string(kMaxNameCharacters) + " characters";
    if (name.front() == ' ' || name.back() == ' ') return "a name may not begin or end with a space";
    return {};
}
