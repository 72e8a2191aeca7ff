#include "kit/stats.hpp"

#include <algorithm>
#include <string_view>

#include "kit/save_files.hpp"

namespace {

// The section's number keys and the fields they hold.
struct NumberKey {
    const char* key;
    std::int64_t& (*field)(Stats&);
};
constexpr NumberKey kNumbers[] = {
    {"classic_played", [](Stats& s) -> std::int64_t& { return s.played[0]; }},
    {"classic_won", [](Stats& s) -> std::int64_t& { return s.won[0]; }},
    {"timer_played", [](Stats& s) -> std::int64_t& { return s.played[1]; }},
    {"timer_won", [](Stats& s) -> std::int64_t& { return s.won[1]; }},
    {"made_2048", [](Stats& s) -> std::int64_t& { return s.made_2048; }},
    {"longest_chain", [](Stats& s) -> std::int64_t& { return s.longest_chain; }},
    {"merges", [](Stats& s) -> std::int64_t& { return s.merges; }},
    {"frames_played", [](Stats& s) -> std::int64_t& { return s.frames_played; }},
};
constexpr const char* kDayKeys[2] = {"classic_best_day", "timer_best_day"};

// A day as the game writes it: ten characters, digits and two dashes.
bool is_day(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
}

}  // namespace

Stats read_stats(const IniDoc& doc) {
    Stats s;
    for (const NumberKey& k : kNumbers) {
        const std::optional<std::int64_t> v = decode_number(doc.get_string(kStatsSection, k.key, ""));
        k.field(s) = v ? std::max<std::int64_t>(*v, 0) : 0;
    }
    for (int mode = 0; mode < 2; ++mode) {
        const std::string day = doc.get_string(kStatsSection, kDayKeys[mode], "");
        if (is_day(day)) s.best_day[mode] = day;
    }
    return s;
}

void put_stats(IniDoc& doc, const Stats& stats) {
    Stats s = stats;
    for (const NumberKey& k : kNumbers) doc.set_string(kStatsSection, k.key, encode_number(k.field(s)));
    for (int mode = 0; mode < 2; ++mode)
        if (!s.best_day[mode].empty()) doc.set_string(kStatsSection, kDayKeys[mode], s.best_day[mode]);
}

void count_game_end(Stats& stats, int mode, bool won, int made) {
    const int m = mode == 1 ? 1 : 0;
    stats.played[m] += 1;
    if (won) stats.won[m] += 1;
    stats.made_2048 += std::max(made, 0);
}

void count_merge(Stats& stats, int chain) {
    stats.merges += 1;
    stats.longest_chain = std::max<std::int64_t>(stats.longest_chain, chain);
}
