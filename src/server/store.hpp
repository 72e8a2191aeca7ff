// The one interface to what the server keeps: players, their bests on each board, their
// achievements, and the answers kept for retried posts. SQLite and PostgreSQL stand
// behind it; every call either does all of its work or throws StoreUnavailable.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The store could not be reached or failed: the request is answered 503 and may be
// retried. Its message is for the log and names no secret.
class StoreUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct StoredRow {
    std::int64_t rank = 0;  // 1 for the best
    std::int64_t player = 0;
    std::optional<std::string> name;  // none until the player sets one
    std::int64_t result = 0;
    std::string day;  // "2027-01-02": the UTC day the best was set
    // The verified game of the best: its replay's id (0: a plain score post), and the
    // Freezers, Poppers and Boosters it used.
    std::int64_t replay = 0;
    std::array<std::int64_t, 3> used{};
};

// A verified game to rank: the result the server computed, and its replay.
struct GamePost {
    std::string board;  // the store's key, as post_result takes it
    std::int64_t player = 0;
    std::int64_t result = 0;
    std::string day;
    std::string replay;  // the replay's bytes
    std::array<std::int64_t, 3> used{};
    std::string ticket;  // the ticket's id, spent by the post
    std::int64_t ticket_expires = 0, now = 0;  // seconds since the epoch
};

struct PlayerKey {
    std::int64_t id = 0;
    std::string token_hash;
};

struct StoredAchievement {
    std::string id;
    double percent = 0;
    std::string first_earned;  // "2027-01-02T09:46:12Z"
};

// What spending a code that moves an account to another device came to.
struct MovedAccount {
    enum class Outcome { moved, unknown, spent, replaced, expired, own };
    Outcome outcome = Outcome::unknown;
    std::int64_t player = 0;
    std::optional<std::string> name;
    std::string progress;  // the account's last backup, as JSON text ("" when none was taken)
};

// A spent code is still told from a wrong one for this long past its expiry.
inline constexpr std::int64_t kSpentCodeSeconds = 24 * 60 * 60;
// How a kept code stands: good, spent by a claim, or given up for a newer code.
enum class CodeState : std::int64_t { good = 0, spent = 1, replaced = 2 };
// What a found code comes to for its claimer: one past its time, spent, replaced or the
// claimer's own says so; else the account moves.
MovedAccount::Outcome code_outcome(std::int64_t state, std::int64_t expires, std::int64_t now, bool own);

// An answer kept for an Idempotency-Key. A status of 0 is a request still being answered.
struct KeptAnswer {
    int status = 0;
    std::string body;
};

class Store {
public:
    virtual ~Store() = default;

    // A new player known by the SHA-256 of its token; returns its id.
    virtual std::int64_t create_player(const std::string& token_hash) = 0;
    // The player whose token has this hash, or none.
    virtual std::optional<PlayerKey> find_player(const std::string& token_hash) = 0;
    virtual void set_name(std::int64_t player, const std::string& name) = 0;

    // Keeps `result` as the player's best on `board` ("classic", or "daily-classic/2027-01-02"
    // for one day's board) if it beats the best kept, set on `day`. A result equal to the
    // best leaves the earlier one in place, so it keeps its rank ahead of later equals.
    // Returns whether it became the best.
    virtual bool post_result(const std::string& board, std::int64_t player, std::int64_t result,
                             const std::string& day) = 0;
    // The first `limit` rows of the board.
    virtual std::vector<StoredRow> top(const std::string& board, int limit) = 0;
    // The player's own row, or none.
    virtual std::optional<StoredRow> me(const std::string& board, std::int64_t player) = 0;
    // Up to `span` rows above the player's, the player's, and up to `span` below; empty
    // when the player has no row.
    virtual std::vector<StoredRow> around(const std::string& board, std::int64_t player, int span) = 0;

    // The first post of an achievement sets its time; later ones only raise the percent.
    virtual void post_achievement(std::int64_t player, const std::string& id, double percent,
                                  const std::string& now) = 0;
    virtual std::vector<StoredAchievement> achievements(std::int64_t player) = 0;

    // Takes the key for a request about to be answered: none when it is now this caller's,
    // else the answer kept for it (status 0: another request with the key is under way).
    // Keys older than `expired_before` (seconds since the epoch) are forgotten, and so
    // are keys still under way that were taken before `abandoned_before`.
    virtual std::optional<KeptAnswer> claim_key(const std::string& key, std::int64_t now, std::int64_t expired_before,
                                                std::int64_t abandoned_before) = 0;
    // Keeps the answer of a claimed key, or gives the key up so that a retry runs afresh.
    virtual void keep_answer(const std::string& key, const KeptAnswer& answer) = 0;
    virtual void release_key(const std::string& key) = 0;

    // Moving to another device. A backup is the player's progress as the game sent it
    // (JSON text), one a player, each replacing the last.
    virtual void keep_backup(std::int64_t player, const std::string& progress, std::int64_t now) = 0;
    // A new code for the player's account, known by its hash and good until `expires`
    // (seconds since the epoch); the player's earlier codes are spent by it.
    virtual void keep_move_code(std::int64_t player, const std::string& code_hash, std::int64_t expires,
                                std::int64_t now) = 0;
    // Spends the code of this hash for `claimer`, at once: the account it names takes
    // `new_token_hash` as its only token (the old device's token is known no more), and
    // its name and last backup come back. A code spent, expired, the claimer's own or
    // unknown changes nothing and says which.
    virtual MovedAccount spend_move_code(const std::string& code_hash, std::int64_t claimer,
                                         const std::string& new_token_hash, std::int64_t now) = 0;

    // Verified games. A store that does not keep them refuses with StoreUnavailable.
    //
    // Spends the ticket and keeps the result as post_result does, at once: none when the
    // ticket was spent already (nothing is kept then), else whether it became the best.
    // The replay of a player's best on a board is kept, so every board's top is.
    virtual std::optional<bool> post_game(const GamePost& post);
    virtual bool ticket_spent(const std::string& ticket);
    // A kept replay's bytes.
    virtual std::optional<std::string> replay(std::int64_t id);
    // The server's secret: the one the store keeps, or else `candidate`, kept from now on,
    // so that every instance on the store and every restart agree.
    virtual std::string keep_secret(const std::string& candidate);
};
