/*
 * Converts between groups of three bytes and four characters. Both directions gather a group in
 * the low 24 bits of an integer and then cut it up from the top. Decoding looks characters up in a
 * table built from the alphabet at compile time, and gives up at the first fault without returning
 * partial output.
 */
#include "platform/base64.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kNotInAlphabet = -1;

constexpr std::array<std::int8_t, 256> make_sextets() {
    std::array<std::int8_t, 256> table{};
    table.fill(kNotInAlphabet);
    // The cast to unsigned keeps the index from going negative where char is signed.
    for (std::size_t k = 0; k < kAlphabet.size(); ++k)
        table[static_cast<unsigned char>(kAlphabet[k])] = static_cast<std::int8_t>(k);
    return table;
}
constexpr std::array<std::int8_t, 256> kSextets = make_sextets();

}  // namespace

std::string base64_encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t k = 0; k < bytes.size(); k += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - k);
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j)
            group = group << 8 | (j < n ? static_cast<unsigned char>(bytes[k + j]) : 0u);
        // n bytes fill n + 1 characters: the single byte "M" gives "TQ" and two "=".
        for (std::size_t j = 0; j < 4; ++j)
            out += j <= n ? kAlphabet[group >> (18 - 6 * j) & 0x3f] : '=';
    }
    return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t k = 0; k < text.size(); k += 4) {
        const bool last = k + 4 == text.size();
        // A group ends in at most two "=", and only the last group may have them.
        std::size_t pad = 0;
        // In "ab=c" the last character isn't "=", so pad is 0 and the lookup below refuses the
        // "=".
        if (last) pad = text[k + 3] != '=' ? 0 : text[k + 2] != '=' ? 1 : 2;
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            std::int8_t sextet = 0;
            if (j < 4 - pad) {
                sextet = kSextets[static_cast<unsigned char>(text[k + j])];
                if (sextet == kNotInAlphabet) return std::nullopt;
            }
            group = group << 6 | static_cast<std::uint32_t>(sextet);
        }
        // The bits beyond the last whole byte must be zero, so every byte string has
        // exactly one text.
        if (pad > 0 && (group & ((1u << (8 * pad)) - 1)) != 0) return std::nullopt;
        for (std::size_t j = 0; j < 3 - pad; ++j) out += static_cast<char>(group >> (16 - 8 * j) & 0xff);
    }
    return out;
}
