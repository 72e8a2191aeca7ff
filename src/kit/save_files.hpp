// The two save files: "cu.ini" records what the player owns and has equipped and how many
// power-ups are left, "tallyscore.ini" the coins, best results, tutorial and sound. Both
// are read into GameState at start-up; afterwards GameState is the authority, and each
// writer opens its file, replaces only its own keys and writes the file back at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "kit/game_state.hpp"
#include "platform/storage.hpp"

inline constexpr const char* kUnlockFile = "cu.ini";
inline constexpr const char* kProgressFile = "tallyscore.ini";

class Runtime;

// Start-up's loading step: reads both save files, resets the values of a run and sets
// the master volume. The loading screen runs it, and so does the runner before it opens
// a screen directly.
void load_saves(Runtime& runtime);

class SaveFiles {
public:
    enum class PowerUp { freezer, popper, booster };

    explicit SaveFiles(Storage& storage) : storage_(storage) {}

    // Start-up: load_unlocks, then load_progress. Missing files and keys take their
    // first-run values, so a new player starts with 9 coins, the first board, chip set and
    // background, sound on and the tutorial pending.
    void load(GameState& state);
    // Reads "cu.ini" into the equipped codes, the ownership flags and the power-up stocks
    // of `state`, grants the items every player owns (boards 8 and 9, chip set 9 and
    // "UE"), and writes every flag and stock back in the encoded form, creating the
    // missing ones; the equipped codes are not rewritten. Start-up runs it, and the shop
    // again each time it opens.
    void load_unlocks(GameState& state);
    // Reads "tallyscore.ini" into `sound`, `tut`, `stars`, `bestscore` and `bestscore2`.
    // Writes nothing: the file is created by its first writer.
    void load_progress(GameState& state);

    // The writers. Each returns whether its file was written; the game does not act on a
    // failed write, which the storage logs.

    // "puf", "pup" or "pub": the stock of one power-up, after a use.
    bool write_power_up(const GameState& state, PowerUp which);
    // The whole unlock record, after a purchase or an equip in the shop.
    bool write_unlocks(const GameState& state);
    // "stars"/"ammount": the coin balance.
    bool write_stars(const GameState& state);
    // "best"/"score": the classic best.
    bool write_best_score(const GameState& state);
    // "best"/"score2": the timer best.
    bool write_best_score2(const GameState& state);
    // "tut"/"done" = 1: the tutorial and the shop tour are behind the player; with it
    // "tut"/"howto" = 1, the How to play offer that the next classic game makes.
    bool write_tutorial_done();
    // "tut"/"howto" = 0: the offer was made.
    bool write_how_to_play_offered();
    // The "stats" section: the player's numbers (kit/stats.hpp).
    bool write_stats(const GameState& state);
    // "mute"/"off": `sound`, 1 for sound on, 0 for muted.
    bool write_sound(const GameState& state);

private:
    Storage& storage_;
};

// The progress that moves to another device, as the server keeps it: coins, bests, the
// tutorial, the looks owned and worn and the power-ups, under the record's field names
// ("stars", "u_b3", "pu_freezer", ...). Sound and stats stay each device's own.
nlohmann::json progress_backup(const GameState& state);
// Replaces the device's progress with a backup, whole or not at all: both files are kept
// aside first (as their ".bak" copies), then written; when the second cannot be, the
// first is put back as it was. False, with nothing changed, for a backup that is not
// one (a field missing or out of its range) or a save that failed.
bool replace_progress(Storage& storage, const nlohmann::json& backup);

// The encoded form of a whole number, in which the files keep flags, stocks, coins and
// best scores: the base64 text of its decimal digits ("MTA=" for 10).
std::string encode_number(std::int64_t value);
// The number that an encoded value holds, or nothing when `text` is not the base64 text
// of a decimal number. A fraction is cut off; a number beyond the range of int64_t is
// held at its end.
std::optional<std::int64_t> decode_number(std::string_view text);
