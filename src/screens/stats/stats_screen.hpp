// The stats page, from the title's options: the player's numbers over all their games
// on one card, and the back arrow to the options.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kit/stats.hpp"
#include "platform/screen.hpp"

// The card's rows, top to bottom: what is counted, its value, and a small line under the
// value (the day of a best), or nothing.
struct StatsRow {
    std::string label, value, note;
};
std::vector<StatsRow> stats_rows(const Stats& stats, std::int64_t best_classic, std::int64_t best_timer, int frame_rate);

// "1 h 05 min", "12 min", "45 s": time played, from frames at `frame_rate`.
std::string time_played(std::int64_t frames, int frame_rate);

class StatsCard : public Object {
public:
    std::string_view kind() const override { return "StatsCard"; }
    void on_draw(Canvas& canvas) override;
    void describe(nlohmann::json& out) const override;
};

void build_stats_screen(Screen& screen);
