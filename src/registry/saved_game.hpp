// The game in progress survives quitting and crashes: it is written to "game.json", one
// game per mode, after every settled move (at most once a second) and on quit, and the
// title's play button of that mode continues it at the next start (the scroll-in, then
// the board as it was, with no deal). It stays there until the game ends. Each mode's game is read on its own:
// one that is damaged or breaks the rules is dropped with one log line, and the other
// mode's game is kept. A file that cannot be used whole is kept as "game.json.bak" before
// anything replaces it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/score_achievements.hpp"
#include "kit/rules.hpp"
#include "platform/rng.hpp"
#include "platform/runtime.hpp"
#include "platform/services.hpp"

inline constexpr const char* kSavedGameFile = "game.json";

// The recording of a saved game, so that the game continued can still be played again:
// its replay up to the quit (base64), the game frame of the quit, the game frames run by
// the time it was written (a move under way plays out first), where the board's
// generator then stood, and the ticket it holds.
struct SavedRecording {
    std::string replay;
    std::int64_t quit_frame = 0, frames = 0;
    Rng::Position board_rng;
    // The server's ticket the game was dealt from, so that the game continued still posts.
    std::optional<GameTicket> ticket;
    bool operator==(const SavedRecording&) const = default;
};
// What the game's recorder gives for the game on display when it is written down; none
// for a game that is not being recorded.
using RecordingSource = std::function<std::optional<SavedRecording>(Runtime&)>;

// Everything needed to continue a game exactly. The counters are written and read through
// one table in saved_game.cpp: a new one is a field here and a line there.
struct SavedGame {
    int timermode = 0;
    std::array<std::vector<int>, rules::kColumns> columns;  // chip levels of columns 1..6, bottom first
    std::int64_t score = 0;
    int moves = 0, moves2 = 0, multi = 1;
    int time = rules::kClockSeconds, freeze = 0, twozerofoureight = 0;
    // The Board's score achievements already posted in this game: a_10k .. a_750k.
    std::array<int, 6> achievements{};
    // None in a file written before games were recorded: such a game goes on unranked.
    std::optional<SavedRecording> recording;
};

using SavedGames = std::array<std::optional<SavedGame>, 2>;  // classic, timer

// What a file of saved games holds: the games that are sound, and why each part that is not
// was dropped (the whole file when it is not ours or not JSON; else a mode's game, or a key
// this game does not know). Nothing dropped means every byte of the file was used.
struct SavedGamesFile {
    SavedGames games;
    std::vector<std::string> dropped;
};

// The file's text for these games (at most one per mode), and back.
std::string saved_games_to_json(const SavedGames& games);
SavedGamesFile saved_games_from_json(std::string_view text);

// Whether the play button of `mode` would continue a saved game now.
bool saved_game_waits(Runtime& rt, int mode);
// Opens the game screen: a new deal, which drops the saved game of the mode, or that saved
// game when the play button asked for it, which stays saved as it is played.
// Returns the game laid, if one was. While it is played, the game is kept after every
// settled move, with what `recording` gives for it.
std::optional<SavedGame> open_game_screen(Screen& screen, RecordingSource recording = {});
// A game of `mode` has ended: a saved game of that mode (written when the app went to the
// background, say) must not come back.
void forget_saved_game(Runtime& rt, int mode);
// The quit hook: a game in progress, on the game screen or kept behind the options or the
// shop, is written to "game.json". A game that ended, a new game asked for from the
// options, and a tutorial game are not. A move under way is first played out, with the
// clock standing still and no sound. `recording`, when given, is asked once the move has
// played out for the recording to keep with the game.
void save_game_on_quit(Runtime& rt, const RecordingSource& recording = {});
// Home from a game's options, on the resumed game screen: the game is written down as
// quitting does, with its recording, and true comes back; false while a move is still
// under way. A tutorial game and one the player gave up are not written, and true comes
// back at once.
bool keep_game_for_title(Runtime& rt);
