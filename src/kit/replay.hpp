// A replay: everything a game's end follows from, so that the game can be played again
// to the same board, score and moves. The rules version, the mode, the seed, how the game
// opened and the power-ups in stock, then every input that acted on the game with the game
// frame it was handled in. Frames count the game's own frames from 1: the frames in which
// the game screen ran, not those it was paused, covered or kept through.
// Its bytes are documented in docs/replays.md.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Raised whenever a change of the rules would play an older replay differently.
inline constexpr int kRulesVersion = 1;

struct ReplayEvent {
    enum class Kind : std::uint8_t {
        press,    // the touch goes down at (x, y)
        move,     // the held touch moves to (x, y)
        release,  // the touch goes up at (x, y)
        key,      // the key `key`
        stock,    // the power-ups in stock became `stock` while the game waited (the shop)
        quit,     // the player quit: a move under way played out and the game was saved
        resume,   // the game saved on quit was continued, opening as `opening` with
                  // `stock`; its frame is the quit's
    };
    std::int64_t frame = 0;
    Kind kind = Kind::press;
    int x = 0, y = 0;
    std::string key;
    std::array<std::int64_t, 3> stock{};  // freezer, popper, booster
    int opening = 0;

    bool operator==(const ReplayEvent&) const = default;
};

struct Replay {
    int rules = kRulesVersion;
    int mode = 0;  // 0 classic, 1 timer
    std::uint64_t seed = 0;
    // The game screen's opening: 0 the scroll-in (from the title, say), 1 the board in view.
    int opening = 0;
    std::array<std::int64_t, 3> stock{};  // freezer, popper, booster at the start
    std::vector<ReplayEvent> events;
    // The game frame on which the game ended; 0 while it goes on.
    std::int64_t end_frame = 0;
    // The end as the game that recorded it saw it. Whoever plays the replay again checks
    // it against the end the inputs play to, and trusts only the one it computed.
    struct End {
        std::int64_t score = 0, result = 0;
        int moves = 0, twozerofoureight = 0;
        std::array<std::vector<int>, 6> board;  // chip levels of columns 1..6, bottom first
        bool operator==(const End&) const = default;
    } end;

    bool operator==(const Replay&) const = default;
};

// The replay's bytes, and back. Reading refuses what this format cannot hold (bytes of
// another kind, a truncated replay, an unknown format version) with the reason in `why`;
// a replay that reads may still be one the rules refuse (frames out of order, say).
// Why a replay of a later format (written by a later build) is not read.
inline constexpr const char* kUnknownReplayFormat = "a replay format this game does not know";
std::string replay_to_bytes(const Replay& replay);
std::optional<Replay> replay_from_bytes(std::string_view bytes, std::string& why);

// The same bytes as base64 text, as a replay travels in JSON and in game.json.
std::string replay_to_text(const Replay& replay);
std::optional<Replay> replay_from_text(std::string_view text, std::string& why);

// A replay file is the replay's bytes, or their base64 text (as the data folder keeps the
// last game's and the server sends one); no real replay comes near this size.
inline constexpr std::size_t kMaxReplayFileBytes = 4 * 1024 * 1024;
std::optional<Replay> read_replay_file(std::string_view bytes, std::string& why);
