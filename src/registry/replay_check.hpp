// Plays a replay again in the real game with no window, no art and no sound, and says how
// the game ends, or why the replay is refused. The server ranks only what this computes;
// the runner's --replay shows it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "build_settings.hpp"
#include "kit/replay.hpp"
#include "platform/runtime.hpp"
#include "screens/watch/watch_screen.hpp"

struct ReplayCaps {
    // Two hours of game frames.
    std::int64_t max_frames = std::int64_t{2} * 60 * 60 * settings::kFrameRate;
    // The CPU time one replay may take, in seconds of its thread.
    double cpu_seconds = 10;
    // A hand gives a few inputs a frame (a mouse's moves come several to a frame); a
    // replay with more than this many for each of its frames is no game played.
    std::int64_t max_events_per_frame = 32;
    // The most of each power-up a replay may start with or be given: the rest is not used.
    std::int64_t max_stock = 999'999'999;
};

struct ReplayCheck {
    // Empty when the replay played to its end; else why it is refused.
    std::string refusal;
    bool ok() const { return refusal.empty(); }
    int mode = 0;
    Replay::End end;              // as the inputs play to it
    std::int64_t frames = 0;      // game frames played
    std::array<std::int64_t, 3> used{};  // Freezers, Poppers and Boosters used
};

// The refusals, word for word, as the server answers them.
namespace refusals {
inline constexpr const char* kRulesVersion = "unknown rules version";
inline constexpr const char* kOutOfOrder = "events out of order";
inline constexpr const char* kAfterEnd = "events after the end";
inline constexpr const char* kNoGameOver = "the replay does not reach a game over";
inline constexpr const char* kOverCaps = "over the caps";
inline constexpr const char* kEndDiffers = "the replay's end is not the one its inputs play to";
}  // namespace refusals

// The end a check reached, as the runner's dump shows it under "replay".
nlohmann::json replay_end_json(const ReplayCheck& check);

// Plays `replay` on a runtime of its own.
ReplayCheck check_replay(const Replay& replay, const ReplayCaps& caps = {});

// Plays `replay` on `rt` a frame of the runtime at a time, so that it can be watched as it
// goes: `rt` is a fresh run of the game (make_game) seeded with the replay's seed, each
// frame runs through `run_frame`; `finished` says when the game has ended and gives the
// end it reached, `game_frames` counts the game frames so far. The replay is held by
// reference and must outlive the play.
class ReplayPlay {
public:
    ReplayPlay(Runtime& rt, const Replay& replay, const ReplayCaps& caps, std::function<void()> run_frame,
               std::function<std::optional<Replay>()> finished, std::function<std::int64_t()> game_frames);
    // Runs one frame of the runtime; false once the replay has ended or was refused.
    bool step();
    bool ended() const { return ended_; }
    // How it ended, once it has; the power-ups used so far before then.
    const ReplayCheck& check() const { return check_; }

private:
    bool refuse(const char* why);
    void finish();

    Runtime& rt_;
    const Replay& replay_;
    ReplayCaps caps_;
    std::function<void()> run_frame_;
    std::function<std::optional<Replay>()> finished_;
    std::function<std::int64_t()> game_frames_;
    ReplayCheck check_;
    bool ended_ = false;
    std::size_t next_ = 0;  // the first event not yet handed over
    int away_ = 0;          // frames run in a row without a game frame
    std::int64_t runs_ = 0;
    double cpu_start_ = 0;
};

// Plays `replay` on `rt`, a fresh run of the game (make_game) seeded with the replay's
// seed, running each frame through `run_frame`; `finished` says when the game has ended
// and gives the end it reached, `game_frames` counts the game frames so far.
ReplayCheck play_replay(Runtime& rt, const Replay& replay, const ReplayCaps& caps, const std::function<void()>& run_frame,
                        const std::function<std::optional<Replay>()>& finished,
                        const std::function<std::int64_t()>& game_frames);

// A replay played a frame at a time for the Watch screen, on a run of the game
// of its own (its saves in memory, nothing shown or sent), whose sounds are played on
// `audio`: the same play as the check, so that it ends on the same board.
std::unique_ptr<WatchedGame> watch_replay(const Replay& replay, Audio& audio);
