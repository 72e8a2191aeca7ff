// GameRecorder: writes down every game as it is played, so that it can be played again to
// the same end. It picks each game's seed (the run's seed for the run's first game, a
// ticket's seed when the game holds one), counts the game's own frames, and keeps every
// input the game screen is handed with the frame it was handled in. A finished game's
// replay is kept for the runner's --record and written to the data folder, and a game
// dealt from the server's ticket is posted with it at its game over; a game saved on quit
// keeps its recording and its ticket in game.json and goes on with them when it is
// continued.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "registry/saved_game.hpp"
#include "kit/replay.hpp"
#include "platform/runtime.hpp"

// The end of the game on `game`, as a replay holds it.
Replay::End game_end(const Screen& game);

// The data folder's copy of the last finished game's replay, as base64 text.
inline constexpr const char* kLastReplayFile = "last-game.replay";

class GameRecorder {
public:
    // Around the game screen's opening: a new game, the same game dealt again (the R key,
    // a deal that did not fit), or a saved game continued (`laid`).
    void opening_game(Runtime& rt);
    void opened_game(Runtime& rt, const std::optional<SavedGame>& laid);
    // The game screen (`game`, not yet gone) gives way to the game over: the game is
    // finished.
    void game_over(Runtime& rt, const Screen& game);
    // The game is being saved on quit; `saved` is then asked for its recording.
    // `settled` once it is written.
    void quitting(Runtime& rt);
    std::optional<SavedRecording> saved(Runtime& rt) const;
    void settled();
    // The recording of the game in progress as it stands at rest in play, for the copy of
    // the game kept after each settled move: as if it were quit here, so that a game
    // continued from that copy (after a crash, say) still plays again to its end.
    std::optional<SavedRecording> kept(Runtime& rt) const;

    // The runtime's watch hooks.
    void frame(Runtime& rt);
    void input(Runtime& rt, const InputEvent& event);

    // The game in progress, if one is being recorded (not the tutorial, not a continued
    // game saved before games were recorded).
    const std::optional<Replay>& current() const { return current_; }
    // The game frames the game in progress has run.
    std::int64_t game_frames() const { return frames_; }
    // The replay of the run's last finished game.
    const std::optional<Replay>& last_finished() const { return finished_; }
    // The server's ticket the game in progress was dealt from; none: it is unranked.
    const std::optional<GameTicket>& ticket() const { return ticket_; }

private:
    std::optional<Replay> current_;
    std::optional<Replay> finished_;
    std::optional<GameTicket> ticket_;
    std::int64_t frames_ = 0;
    std::int64_t quit_frame_ = -1;  // the frame of the quit, while the game is being saved
    bool quit_ = false;             // the game in progress was saved on quit
    bool settling_ = false;         // ... and its move under way is playing out
    bool any_game_ = false;         // a game was dealt in this run
    std::int64_t last_runtime_frame_ = -1;
    std::string last_screen_;
    std::array<std::int64_t, 3> last_stock_{};
};
