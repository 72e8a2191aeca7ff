// Stats: the player's numbers over all their games (games and wins of each mode, 2048s,
// the longest chain, merges, time played, the day of each mode's best). They live in a
// section of their own of "tallyscore.ini", "stats", which older builds pass over and
// keep, and are written with the coins at every game over.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ini_doc.hpp"

struct Stats {
    std::array<std::int64_t, 2> played{};  // finished games, by mode: classic, timer
    std::array<std::int64_t, 2> won{};     // classic: won; timer: games with a 2048 made
    std::int64_t made_2048 = 0;
    std::int64_t longest_chain = 0;  // the most merges one drop made
    std::int64_t merges = 0;
    std::int64_t frames_played = 0;         // frames a game ran on the game screen
    // The day each mode's best was made on, as the number YYYYMMDD (20270102), 0 none.
    std::array<std::int64_t, 2> best_day{};

    friend bool operator==(const Stats&, const Stats&) = default;
};

inline constexpr const char* kStatsSection = "stats";

// Reads the section; missing or unreadable keys read as 0 or no day.
Stats read_stats(const IniDoc& doc);
// Sets every key of the section (numbers encoded as the progress file's are).
void put_stats(IniDoc& doc, const Stats& stats);

// A game of `mode` has ended, won or not, with `made` 2048s.
void count_game_end(Stats& stats, int mode, bool won, int made);
// A merge that made a chain of `chain` merges in one drop so far.
void count_merge(Stats& stats, int chain);

// A day "YYYY-MM-DD" as the number YYYYMMDD, 0 for text that is no such day; and back.
std::int64_t day_number(std::string_view day);
std::string day_text(std::int64_t day);
