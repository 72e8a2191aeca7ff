// The outside services the game reports to. Each call is what the game passes; the
// providers behind them are local (desktop, headless) or scripted (tests). Answers that
// come later arrive as events of the runtime (Runtime::post_event), inside the frame loop.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Runtime;

// One row of a leaderboard as the game's view shows it.
struct BoardRow {
    long long rank = 0;  // 0: not ranked (the player's own best, offline)
    std::string name;
    long long result = 0;
    std::string day;  // "2026-12-23", the day it was set
    bool mine = false;
    std::string replay;  // the id of the game's replay on the server; empty: none kept
};
// What is known of one board at this moment.
struct BoardRows {
    bool online = false;           // read from the server; else the player's own best alone
    std::vector<BoardRow> top;     // best first, at most 100
    std::vector<BoardRow> around;  // the player's row, marked, with the rows either side
};
// A replay kept on the server, as the game fetches it to watch.
struct FetchedReplay {
    enum class State { fetching, ready, failed } state = State::failed;
    std::string replay;  // ready: the replay as a replay file holds it (its base64 text)
    std::string why;     // failed: why, in plain words
};
struct EarnedAchievement {
    std::string id;
    std::string day;  // "2026-12-23", UTC, the day it was first earned
};

// Where a move to another device stands: a code asked for or entered, on its way, done
// (the code to show, or the progress brought here) or refused in plain words.
struct MoveStep {
    enum class Phase { idle, waiting, done, failed };
    Phase phase = Phase::idle;
    std::string code;     // the code this device shows, once made
    std::string message;  // why it failed, for the player
};

// The player's account on the game's server, where one is set: whether to play online,
// the name the boards show, and moving the account to another device.
class OnlineAccount {
public:
    virtual ~OnlineAccount() = default;
    virtual bool plays_online() const = 0;
    // Off, nothing more is sent (what waits to be sent stays for when it is on again).
    virtual void set_plays_online(bool on) = 0;
    virtual std::string name() const = 0;
    // Asks the server for the name; a refusal comes back in plain words.
    virtual void set_name(std::string name) = 0;
    virtual std::string name_refusal() const = 0;
    // Whether a name asked for waits for the server's answer.
    virtual bool name_pending() const = 0;
    // Whether the player has been offered the generated name yet (the first time the
    // boards open online), and the mark that they have.
    virtual bool name_offered() const = 0;
    virtual void set_name_offered() = 0;

    // The game's progress (JSON text) kept on the server, so that it can move.
    virtual void back_up(std::string progress) = 0;
    // Asks for a code that moves this account, with the progress as it is now. Once the
    // code is spent, this device goes on as a new player with its own copy.
    virtual void ask_move_code(std::string progress) = 0;
    // Spends a code typed here: this device takes the account it names.
    virtual void claim_move(std::string code) = 0;
    virtual MoveStep move_step() const = 0;
    virtual void forget_move() = 0;  // back to idle
    // The progress a spent code brought (JSON text, "null" when the account had no
    // backup), handed over once; the game replaces its own with it.
    virtual std::optional<std::string> take_moved_progress() = 0;
};

// A ranked game's ticket from the game's server: the seed the game is dealt from, bound
// to this player and a board, and good until `expires`.
struct GameTicket {
    std::string ticket;         // as the server signed it
    std::uint64_t seed = 0;
    std::string board;          // "classic", "timer" or "daily-classic"
    std::int64_t expires = 0;   // seconds since the epoch
    bool operator==(const GameTicket&) const = default;
};
// Today's daily board, as the server gave it.
struct DailyBoard {
    std::string date;       // "2027-01-02", UTC
    std::uint64_t seed = 0;
    bool played = false;    // the ranked game of this date was finished here
    long long rank = 0;     // its rank, once the server has answered; 0 before
};

// Ranked games: the server deals each from a ticket and plays its replay again, so the
// result it ranks is one it computed. A game without a ticket stays in the player's own
// bests.
class VerifiedGames {
public:
    virtual ~VerifiedGames() = default;
    // The ticket a new game of `board` is dealt from, if one is held: a classic or timer
    // ticket is taken for good, today's daily one is handed out until its game is
    // finished. An expired ticket is never handed out.
    virtual std::optional<GameTicket> take_ticket(std::string_view board) = 0;
    // A finished game dealt from `ticket`, with its replay as base64 text: posted to the
    // ticket's board, however long the network takes.
    virtual void post_game(const GameTicket& ticket, std::string replay) = 0;
    // Today's daily board, once the server has told it; none offline.
    virtual std::optional<DailyBoard> daily() const = 0;
};

class GameServices {
public:
    virtual ~GameServices() = default;
    virtual void sign_in() = 0;
    virtual bool signed_in() const = 0;
    // Whether the client can take posts at this moment; posts are skipped otherwise.
    virtual bool available() const = 0;
    virtual void post_achievement(std::string_view id, double percent) = 0;
    virtual void post_score(std::string_view leaderboard, long long score) = 0;
    virtual void show_leaderboards() = 0;
    virtual void show_achievements() = 0;

    // What the game's own views read. A client that keeps nothing shows no views.
    virtual bool keeps_views() const { return false; }
    // The boards by their server names: "daily-classic", "classic", "timer".
    virtual BoardRows board_rows(std::string_view /*board*/) const { return {}; }
    virtual std::vector<EarnedAchievement> earned_achievements() const { return {}; }
    // Starts fetching the replay of this id from the server, in the background (never
    // holding a frame); fetched_replay says how it goes. A client without a server has none.
    virtual void fetch_replay(std::string_view /*id*/) {}
    virtual FetchedReplay fetched_replay(std::string_view /*id*/) const {
        return {FetchedReplay::State::failed, "", "the game is not online."};
    }
    // The account online; null without a server.
    virtual OnlineAccount* account() { return nullptr; }
    // Ranked games; null without a server.
    virtual VerifiedGames* verified() { return nullptr; }
    // Called when a post earns an achievement for the first time (the game shows a notice).
    virtual void on_earned(std::function<void(std::string_view id)> /*hook*/) {}
};

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void start(std::string_view tracking_id, bool dry_run) = 0;
    virtual void event(std::string_view category, std::string_view action) = 0;
    virtual void screen_view(std::string_view name) = 0;
};

// The first ad network: rewarded videos. Its answers are events of source "ads", each
// with a text "type" ("onAvailable", "onFailedToFetch", "onShow", "onComplete", ...).
class RewardedVideoAds {
public:
    virtual ~RewardedVideoAds() = default;
    virtual void start(std::string_view app_key, int option) = 0;
    virtual void fetch() = 0;
    virtual void show() = 0;
};

// The second ad network: one interstitial. Its answers are events of source
// "title_ads" with a text "type" and a text "value".
class InterstitialAds {
public:
    virtual ~InterstitialAds() = default;
    virtual void set_frequency(int a, int b) = 0;
    virtual void init(std::string_view app_id, std::string_view client_key, int value) = 0;
    virtual void show() = 0;
};

// A local notification waiting to fire. `fire_at` is in seconds since the epoch.
struct ScheduledNotification {
    std::int64_t id = 0;
    std::string title, text, data;
    std::int64_t fire_at = 0;
};

// Local notifications, and the push events of the device (source "push": "type",
// "status", "error", "reg_id", "data"). Push events that arrive before the game listens
// (the notification that launched it) are held until listen() and then delivered.
class Notifications {
public:
    virtual ~Notifications() = default;
    virtual std::vector<ScheduledNotification> scheduled() = 0;
    virtual void cancel(std::int64_t id) = 0;
    virtual void schedule(std::int64_t seconds_from_now, std::string_view title, std::string_view text,
                          std::string_view data) = 0;
    virtual void listen() = 0;
};

// An HTTP GET whose response nobody reads; it never holds up a frame.
class Http {
public:
    virtual ~Http() = default;
    virtual void get(std::string_view url) = 0;
};

// A request whose answer the game reads. The answer is handed to its callback in a later
// poll, never inside send(); a request that got no answer (no connection, a timeout, a
// connection closed mid-body, an answer too large to be ours) has status 0 and says why.
struct HttpCall {
    std::string method = "GET";
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    std::string body;
};
struct HttpAnswer {
    int status = 0;
    std::string body;
    std::string error;         // why there is no answer; never holds the request's headers
    double retry_after = -1;   // the seconds of a Retry-After header; -1 without one
};
class HttpRequests {
public:
    virtual ~HttpRequests() = default;
    virtual void send(HttpCall call, std::function<void(HttpAnswer)> done) = 0;
    // Moves the requests on and hands over the answers that have come.
    virtual void pump() = 0;
    // Requests sent whose answers have not been handed over yet.
    virtual int in_flight() const = 0;
};

// A provider that works between frames: the runtime polls it once a frame, before the
// frame's events are delivered, so what it posts then reaches the game in that frame.
class Polled {
public:
    virtual ~Polled() = default;
    virtual void poll(Runtime& runtime) = 0;
};
