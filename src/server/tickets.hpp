// Tickets: the seeds the server deals ranked games from. A ticket binds a seed, a mode, a
// player and an expiry under the server's secret (HMAC-SHA256), so a game posted with
// one was dealt the board the server chose for that player. The daily seed follows from
// the date under the same secret, so nobody can know tomorrow's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct Ticket {
    std::string id;      // what spending it records: a nonce, or the day and player of a daily
    std::uint64_t seed = 0;
    std::string mode;    // "classic", "timer" or "daily"
    std::int64_t player = 0;
    std::int64_t expires = 0;  // seconds since the epoch
    std::string day;     // a daily ticket's "2027-01-02"
};

// A seed a page reads exactly as a number: 0 to 2^53 - 1.
inline constexpr std::uint64_t kMaxSeed = (std::uint64_t{1} << 53) - 1;

// The ticket's text: its fields, then their MAC, both in base64url.
std::string sign_ticket(const Ticket& ticket, std::string_view secret);
// The ticket that `text` holds, or none when it is not one signed under `secret`.
std::optional<Ticket> open_ticket(std::string_view text, std::string_view secret);

// A fresh random seed and nonce.
std::uint64_t random_seed();
std::string random_nonce();
// The daily deal of `day` ("2027-01-02").
std::uint64_t daily_seed(std::string_view day, std::string_view secret);
// HMAC-SHA256 of `message` under `key`, 32 raw bytes.
std::string hmac_sha256(std::string_view key, std::string_view message);
