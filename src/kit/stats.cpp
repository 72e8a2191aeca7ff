/*
 * Turns the "stats" section into a Stats record and back, and keeps the counts that games add to
 * it. One table ties each number key to its field, so reading and writing walk the same list and
 * stay in step; the best days go apart because they are checked as dates. The counting functions
 * change only the record they are given, and put_stats only sets keys in its document, so the
 * caller has to save it.
 */
#include "kit/stats.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "kit/save_files.hpp"

namespace {

// The section's number keys and the fields they hold.
struct NumberKey {
    const char* key;
    // Gives a reference, so one entry serves both to read and to assign the field; this is why
    // put_stats works on a copy of its const argument.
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
// The two best days are encoded numbers too (YYYYMMDD), read only when they are a day.
constexpr const char* kDayKeys[2] = {"classic_best_day", "timer_best_day"};

}  // namespace

Stats read_stats(const IniDoc& doc) {
    Stats s;
    for (const NumberKey& k : kNumbers) {
        const std::optional<std::int64_t> v = decode_number(doc.get_string(kStatsSection, k.key, ""));
        k.field(s) = v ? std::max<std::int64_t>(*v, 0) : 0;
    }
    for (int mode = 0; mode < 2; ++mode) {
        const std::optional<std::int64_t> v = decode_number(doc.get_string(kStatsSection, kDayKeys[mode], ""));
        s.best_day[mode] = v && !day_text(*v).empty() ? *v : 0;
    }
    return s;
}

void put_stats(IniDoc& doc, const Stats& stats) {
    Stats s = stats;
    for (const NumberKey& k : kNumbers) doc.set_string(kStatsSection, k.key, encode_number(k.field(s)));
    // A mode without a best day sets no key, and a key already in the document stays as it is.
    for (int mode = 0; mode < 2; ++mode)
        if (s.best_day[mode] != 0) doc.set_string(kStatsSection, kDayKeys[mode], encode_number(s.best_day[mode]));
}

void count_game_end(Stats& stats, int mode, bool won, int made) {
    // Every mode other than 1 counts as classic, which keeps the index within the two slots.
    const int m = mode == 1 ? 1 : 0;
    stats.played[m] += 1;
    if (won) stats.won[m] += 1;
    stats.made_2048 += std::max(made, 0);
}

void count_merge(Stats& stats, int chain) {
    stats.merges += 1;
    // `chain` is the count so far, so a drop of three merges calls this with 1, 2 and 3: merges
    // grows by 3 and the longest chain is at least 3.
    stats.longest_chain = std::max<std::int64_t>(stats.longest_chain, chain);
}

std::int64_t day_number(std::string_view day) {
    if (day.size() != 10 || day[4] != '-' || day[7] != '-') return 0;
    std::int64_t n = 0;
    for (std::size_t k = 0; k < day.size(); ++k) {
        if (k == 4 || k == 7) continue;
        if (day[k] < '0' || day[k] > '9') return 0;
        n = n * 10 + (day[k] - '0');
    }
    // The digits alone are not enough: "2027-13-01" gives 20271301, which day_text refuses for its
    // month, so the result is 0.
    return day_text(n).empty() ? 0 : n;
}

std::string day_text(std::int64_t day) {
    const std::int64_t y = day / 10000, m = day / 100 % 100, d = day % 100;
    // The year must have four digits, which also turns away 0 and negative numbers.
    if (y < 1000 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return "";
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
    return text;
}
