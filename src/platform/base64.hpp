// Base64 with the standard alphabet and "=" padding (RFC 4648). The save files keep
// every encoded number as the base64 text of its decimal digits.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The padded base64 text of `bytes`; "" for no bytes.
std::string base64_encode(std::string_view bytes);

// The bytes that `text` encodes, or nothing when it is not canonical padded base64: a
// length that is not a multiple of 4, a character outside the alphabet (spaces and line
// breaks included), "=" anywhere but at the end, or padding bits that are not zero.
std::optional<std::string> base64_decode(std::string_view text);
