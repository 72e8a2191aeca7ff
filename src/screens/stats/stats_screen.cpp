/*
 * Shows the player's totals and bests as one card of labelled rows, and reports the same rows as
 * JSON. stats_rows turns the saved numbers into finished text, and both the drawing and the report
 * build their rows through it anew on each call, so the two agree and nothing is cached. The
 * statistics are only read here, out of the shared GameState.
 */
#include "screens/stats/stats_screen.hpp"

#include <nlohmann/json.hpp>

#include "build_settings.hpp"
#include "kit/corner_buttons.hpp"
#include "kit/display_scaler.hpp"
#include "kit/game_state.hpp"
#include "kit/restart_key.hpp"
#include "kit/theme.hpp"
#include "platform/geometry.hpp"
#include "platform/runtime.hpp"

namespace {

constexpr double kHeadingY = 170, kHeadingSize = 72;
constexpr double kCardLeft = 40, kCardRight = 600, kCardTop = 250;
constexpr double kRowStep = 80, kRowPad = 36, kTextSize = 30, kNoteSize = 20;
// Labels start and values end 32 inside the card's sides: 40 + 32 = 72 and 600 - 32 = 568.
constexpr double kLabelX = 72, kValueX = 568;
constexpr Rgb kCard{255, 255, 255}, kRule{226, 224, 236}, kNote{110, 104, 128};

std::string count_of(std::int64_t n) { return std::to_string(n); }

}  // namespace

// Rounds down at each step: 234,000 frames at 60 a second are 3,900 s, then 65 min, so "1 h 05
// min". A frame rate of zero or less counts as 1, which keeps the division valid.
std::string time_played(std::int64_t frames, int frame_rate) {
    const std::int64_t seconds = frames / std::max(frame_rate, 1);
    const std::int64_t minutes = seconds / 60, hours = minutes / 60;
    if (hours > 0) {
        const std::int64_t m = minutes % 60;
        return std::to_string(hours) + " h " + (m < 10 ? "0" : "") + std::to_string(m) + " min";
    }
    if (minutes > 0) return std::to_string(minutes) + " min";
    return std::to_string(seconds) + " s";
}

std::vector<StatsRow> stats_rows(const Stats& s, std::int64_t best_classic, std::int64_t best_timer, int frame_rate) {
    // The value and the day are judged apart: a best of 0 reads "none yet", and a day without text
    // leaves the note empty. The caller fills in the label.
    auto best = [](std::int64_t value, std::int64_t day) {
        const std::string on = day_text(day);
        return StatsRow{"", value > 0 ? std::to_string(value) : "none yet", on.empty() ? "" : "on " + on};
    };
    // In the arrays of Stats, index 0 is classic and 1 is timer.
    StatsRow classic_best = best(best_classic, s.best_day[0]);
    classic_best.label = "Classic best";
    StatsRow timer_best = best(best_timer, s.best_day[1]);
    timer_best.label = "Timer best";
    return {
        {"Classic games", count_of(s.played[0]), ""},
        {"Classic games won", count_of(s.won[0]), ""},
        {"Timer games", count_of(s.played[1]), ""},
        {"Timer games with a 2048", count_of(s.won[1]), ""},
        {"2048s made", count_of(s.made_2048), ""},
        {"Longest chain", s.longest_chain == 1 ? "1 merge" : count_of(s.longest_chain) + " merges", ""},
        {"Merges", count_of(s.merges), ""},
        {"Time played", time_played(s.frames_played, frame_rate), ""},
        classic_best,
        timer_best,
    };
}

void StatsCard::on_draw(Canvas& canvas) {
    const GameState& s = state(*this);
    themed_text(canvas, ThemedText::options_heading, s.bg_in_use, "STATS", x, kHeadingY, kHeadingSize, alpha);
    const auto rows = stats_rows(s.stats, s.bestscore, s.bestscore2, settings::kFrameRate);
    // Ten rows give 250 + 72 + 9 × 80 = 1042. The list must not be empty, or size() - 1 would wrap
    // round.
    const double bottom = kCardTop + kRowPad * 2 + kRowStep * static_cast<double>(rows.size() - 1);
    canvas.rect({kCardLeft, kCardTop + 6, kCardRight, bottom + 6}, Rgb{0, 0, 0}, 0.12 * alpha);
    canvas.rect({kCardLeft, kCardTop, kCardRight, bottom}, kCard, alpha);
    double row_y = kCardTop + kRowPad;
    for (std::size_t k = 0; k < rows.size(); ++k, row_y += kRowStep) {
        const StatsRow& r = rows[k];
        if (k > 0) canvas.rect({kLabelX, row_y - kRowStep / 2, kValueX, row_y - kRowStep / 2 + 2}, kRule, alpha);
        // A value with a note moves up 10 to make room for it, while its label stays on the row's
        // middle.
        const double value_y = r.note.empty() ? row_y : row_y - 10;
        canvas.text(r.label, kLabelX, row_y, kTextSize, kThemedTextColour, alpha, Align::Left);
        canvas.text(r.value, kValueX, value_y, kTextSize, kThemedTextColour, alpha, Align::Right);
        if (!r.note.empty()) canvas.text(r.note, kValueX, row_y + 18, kNoteSize, kNote, alpha, Align::Right);
    }
}

void StatsCard::describe(nlohmann::json& out) const {
    const GameState& s = state(*this);
    nlohmann::json rows = nlohmann::json::array();
    for (const StatsRow& r : stats_rows(s.stats, s.bestscore, s.bestscore2, settings::kFrameRate))
        rows.push_back({{"label", r.label}, {"value", r.value}, {"note", r.note}});
    out["rows"] = rows;
}

void build_stats_screen(Screen& screen) {
    screen.create<DisplayScaler>(0, 0);
    apply_theme(screen);
    screen.create<BackButton>(0, 0);
    screen.create<StatsCard>(kCentreX, 0);
    screen.create<RestartKey>(0, 0);
}
