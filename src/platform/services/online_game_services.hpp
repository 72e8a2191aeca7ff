// The game services online: the game's server (STACKWELL_SERVER on the desktop and in the
// runner) behind the same interface as the local provider, which it keeps beside it for
// the player's own bests and achievements. It never holds up a frame: every request goes
// out through HttpRequests and is answered in a later poll. What the game posts (scores,
// achievements) waits in an outbox file in the data folder, written whole before it is
// sent, and leaves it only when the server has answered; each post carries an
// Idempotency-Key of its own, so a post sent again after a crash or a lost answer never
// counts twice. Failures back off, doubling with jitter and never sooner than a
// Retry-After asks. Ranked games are dealt from the server's tickets, a few held ahead
// for each mode in a tickets file (so a game played offline still counts within a
// ticket's week), and posted with their replays for the server to play again.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log.hpp"
#include "platform/services.hpp"
#include "platform/storage.hpp"

inline constexpr const char* kAccountFile = "online.json";
inline constexpr const char* kOutboxFile = "outbox.json";
inline constexpr const char* kTicketsFile = "tickets.json";

class OnlineGameServices : public GameServices, public OnlineAccount, public VerifiedGames, public Polled {
public:
    static constexpr std::size_t kTicketsEach = 3;  // held ahead for each of classic and timer
    static constexpr double kFirstBackoffSeconds = 1;
    static constexpr double kMostBackoffSeconds = 60;
    static constexpr std::size_t kMostQueued = 500;  // past it, the oldest posts give way
    static constexpr const char* kNamePath = "/v1/players/me/name";
    static constexpr const char* kBackupPath = "/v1/players/me/backup";

    // `server`: the base address, with no trailing slash. `storage`: the data folder, for
    // the account and the outbox. `local`: the local provider every post also reaches.
    // `now`: seconds of a steady clock; `wall`: seconds since the epoch, for the tickets'
    // expiry and the daily board's date (tests pass their own).
    OnlineGameServices(std::string server, HttpRequests& http, Storage& storage, GameServices& local, Log& log,
                       std::function<double()> now = {}, std::function<std::int64_t()> wall = {});

    void sign_in() override {}
    bool signed_in() const override { return !token_.empty(); }
    // Posts are always taken: the outbox keeps what cannot be sent yet.
    bool available() const override { return true; }
    void post_achievement(std::string_view id, double percent) override;
    void post_score(std::string_view leaderboard, long long score) override;
    // Both ask the server for fresh rows; the game's own views show them as they come.
    void show_leaderboards() override { refresh_boards(); }
    void show_achievements() override {}
    bool keeps_views() const override { return local_.keeps_views(); }
    BoardRows board_rows(std::string_view board) const override;
    std::vector<EarnedAchievement> earned_achievements() const override { return local_.earned_achievements(); }
    void on_earned(std::function<void(std::string_view)> hook) override { local_.on_earned(std::move(hook)); }
    // GET /v1/replays/{id}, asked for when the player opens one to watch (only while
    // Play online is on); its answer is kept for the run.
    void fetch_replay(std::string_view id) override;
    FetchedReplay fetched_replay(std::string_view id) const override;
    void poll(Runtime&) override { pump(); }
    OnlineAccount* account() override { return this; }
    VerifiedGames* verified() override { return this; }

    std::optional<GameTicket> take_ticket(std::string_view board) override;
    // Only while Play online is on, as every post.
    void post_game(const GameTicket& ticket, std::string replay) override;
    std::optional<DailyBoard> daily() const override;
    // The tickets held for `board`, today's daily one apart.
    std::size_t tickets(std::string_view board) const;

    bool plays_online() const override { return playing_; }
    void set_plays_online(bool on) override;
    std::string name() const override { return name_; }
    void set_name(std::string name) override;
    std::string name_refusal() const override { return name_refusal_; }
    bool name_pending() const override;
    bool name_offered() const override { return name_offered_; }
    void set_name_offered() override;
    void back_up(std::string progress) override;
    void ask_move_code(std::string progress) override;
    void claim_move(std::string code) override;
    MoveStep move_step() const override { return move_; }
    void forget_move() override { move_ = {}; }
    std::optional<std::string> take_moved_progress() override;

    // Moves the requests on, and sends what is due.
    void pump();
    // Asks for the top 100 of every board and the rows around the player.
    void refresh_boards();
    // Whether a request is in flight or a post waits to be sent.
    bool busy() const { return playing_ && (http_.in_flight() > 0 || !outbox_.empty() || token_.empty()); }
    // Whether the last request reached the server.
    bool reachable() const { return reachable_; }
    std::size_t queued() const { return outbox_.size(); }
    const std::string& player_id() const { return player_; }

private:
    struct Post {
        std::string key;  // the Idempotency-Key
        std::string method, path;
        nlohmann::json body;
    };
    void load_account();
    void load_outbox();
    void load_tickets();
    void save_tickets();
    // Asks for what is missing: tickets up to kTicketsEach a mode, today's daily board.
    void top_up();
    void drop_expired();
    std::string today() const;
    void save_account();
    void save_outbox();
    void queue(std::string method, std::string path, nlohmann::json body);
    void send_next();
    void create_player();
    void offer_name();
    // The server refused the token: this device signs up as a new player.
    void account_refused();
    // Takes the account a spent code handed over.
    void take_account(const nlohmann::json& answer);
    // A request of a move that got no good answer: the player reads why.
    void move_failed(const HttpAnswer& answer);
    HttpCall call(std::string method, const std::string& path, const nlohmann::json* body,
                  const std::string& key = {}) const;
    // After a failed request: when to try again.
    void back_off(const HttpAnswer& answer);
    // A new key of 128 random bits, in hex.
    std::string new_key();
    double now() const { return now_(); }
    std::function<void(HttpAnswer)> guard(std::function<void(HttpAnswer)> done) const;

    std::string server_;
    HttpRequests& http_;
    Storage& storage_;
    GameServices& local_;
    Log& log_;
    std::function<double()> now_;
    std::function<std::int64_t()> wall_;
    std::mt19937_64 random_;  // jitter and keys only: never the game's own randomness

    std::string player_, token_, signup_key_;
    std::string name_;          // as the server last took it, or as asked
    std::string name_refusal_;  // the server's last refusal of a name, in its words
    bool name_offered_ = false;
    bool playing_ = true;
    MoveStep move_;
    std::optional<std::string> moved_progress_;
    std::string claim_key_, claimed_code_;  // a claim sent again after no answer is the same claim
    std::vector<Post> outbox_;
    bool sending_ = false;  // the outbox's front post or the sign-up is in flight
    bool reachable_ = false;
    int failures_ = 0;
    double next_try_ = 0;
    std::map<std::string, BoardRows, std::less<>> boards_;
    std::vector<GameTicket> tickets_;
    std::optional<DailyBoard> daily_;
    GameTicket daily_ticket_;
    std::map<std::string, int, std::less<>> asking_;  // ticket requests in flight, by board
    bool asking_daily_ = false;
    double next_top_up_ = 0;
    std::map<std::string, FetchedReplay, std::less<>> replays_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
