// Tokens and the other secrets the server handles, through OpenSSL: random bytes,
// SHA-256, comparison in constant time, and sealing a kept answer under a key only its
// client holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// A new token: 256 random bits, written in base64url without padding (43 characters).
std::string new_token();
// The letters and digits of a code that moves an account: none that reads as another
// (no 0 or O, 1, I or L).
inline constexpr std::string_view kMoveCodeLetters = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
inline constexpr std::size_t kMoveCodeLength = 10;
// A new code of kMoveCodeLength letters of kMoveCodeLetters, each drawn evenly from
// OpenSSL's random bytes.
std::string new_move_code();
// The SHA-256 of `bytes`, as 32 raw bytes.
std::string sha256(std::string_view bytes);
// Whether a and b hold the same bytes, taking the same time wherever they differ.
bool same_secret(std::string_view a, std::string_view b);

// `plain` encrypted and authenticated (AES-256-GCM) under a key derived from `secret`;
// open_sealed gives it back, or none if it was sealed under another secret or altered.
std::string seal(std::string_view secret, std::string_view plain);
std::optional<std::string> open_sealed(std::string_view secret, std::string_view sealed);
