// The boards the server ranks, and the days they are counted in. Every day and time is
// UTC: a daily board starts afresh at midnight UTC, wherever its players are.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

// `classic` ranks the classic result (points per move), `timer` the timer total, and
// `daily-classic` the classic result of one UTC day.
inline constexpr std::array<std::string_view, 3> kBoards = {"classic", "timer", "daily-classic"};

bool known_board(std::string_view board);
bool is_daily(std::string_view board);

using Clock = std::function<std::chrono::system_clock::time_point()>;

// "2027-01-02" and "2027-01-02T09:46:12Z".
std::string utc_day(std::chrono::system_clock::time_point t);
std::string utc_time(std::chrono::system_clock::time_point t);

// What the store keeps the board's rows under on `day`: the board's own name, or for a
// daily board its name and the day ("daily-classic/2027-01-02").
std::string board_key(std::string_view board, const std::string& day);
