/*
 * Checks run from cheap to costly: the byte count, a single scan for nesting, then the decode. The
 * first that fails fills in the reason and ends the call; on success the reason is left untouched.
 */
#include "platform/json_text.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace {

// How deep the arrays and objects of `text` nest, counted without decoding it (brackets
// inside strings do not count); it stops counting once past `limit`.
int nesting(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool in_string = false, escaped = false;
    for (const char c : text) {
        if (in_string) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) break;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A closing bracket with nothing open is skipped, so stray ones cannot push the count
            // below zero and hide later nesting.
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<nlohmann::json> parse_json(std::string_view text, std::string& why) {
    if (text.size() > kMaxJsonBytes) {
        why = "larger than " + std::to_string(kMaxJsonBytes) + " bytes";
        return std::nullopt;
    }
    if (nesting(text, kMaxJsonDepth) > kMaxJsonDepth) {
        why = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    // With exceptions turned off, malformed text comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        why = "not JSON";
        return std::nullopt;
    }
    return j;
}
