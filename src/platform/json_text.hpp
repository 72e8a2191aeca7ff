// JSON that comes from outside the game's own code (a push payload, a file in the data
// folder that anyone may have edited) is decoded with limits: no file of ours comes near
// them, and past them the decoder's own recursion could run out of stack.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

inline constexpr int kMaxJsonDepth = 64;
inline constexpr std::size_t kMaxJsonBytes = std::size_t{1} << 20;

// The value `text` holds, or nothing with why ("not JSON", "nested deeper than 64 levels",
// "larger than 1048576 bytes").
std::optional<nlohmann::json> parse_json(std::string_view text, std::string& why);
