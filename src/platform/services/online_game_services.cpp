/*
 * Keeps an online account, a stock of game tickets and a queue of posts, and falls back on the
 * local services where the server gives nothing. What the player does is queued: queue() stores a
 * post, pump() sends the oldest one, and it leaves the outbox when its answer is final. Boards,
 * replays, tickets and device moves are sent directly, and their answers are kept in members for
 * later queries. pump() has to be called again and again, since a wait ends only when a later call
 * finds that its time has passed.
 */
#include "platform/services/online_game_services.hpp"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/json_text.hpp"
#include "platform/utc.hpp"
#include "platform/services/local_game_services.hpp"

namespace {

constexpr const char* kBoards[] = {"daily-classic", "classic", "timer"};
constexpr int kTopRows = 100;
// Neighbours asked for on each side of the player. With 2, refresh_boards accepts at most 2 * 2 +
// 1 = 5 rows.
constexpr int kAroundSpan = 2;

// Measures the waits of back_off and top_up. A steady clock does not jump when the system's time
// is set, so a wait is neither cut short nor drawn out.
double steady_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Absolute time, for ticket expiry and today's date, which must mean the same after a restart; the
// steady clock cannot give that.
std::int64_t wall_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

constexpr const char* kDailyBoard = "daily-classic";
// Boards whose tickets are stocked ahead and used up one by one. The daily board is not among
// them: its single ticket lives in daily_ticket_ and can be handed out repeatedly.
constexpr const char* kTicketBoards[] = {"classic", "timer"};
// A double holds each whole number up to 9007199254740991 without rounding; ticket_of refuses a
// ticket with a larger seed.
constexpr std::uint64_t kMostSeed = (std::uint64_t{1} << 53) - 1;  // what a page reads exactly
// Multiplied by a random 0.5 to 1.0 where it is used, which gives a wait of 15 to 30 seconds.
constexpr double kTicketRetrySeconds = 30;

// The JSON of an answer, or nothing: a body that is not JSON, too deep or too large.
std::optional<nlohmann::json> json_of(const HttpAnswer& a) {
    std::string why;
    return parse_json(a.body, why);
}

// A whole number that fits, whatever the JSON holds there.
std::optional<long long> whole(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    // A number written as 5.0 is parsed as a float and gives nothing, just like a missing key.
    if (it == j.end() || !(it->is_number_integer() || it->is_number_unsigned())) return std::nullopt;
    // Values above LLONG_MAX are held as unsigned and would turn negative in the conversion below:
    // 9223372036854775808 would come out as -9223372036854775808.
    if (it->is_number_unsigned() && it->get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX))
        return std::nullopt;
    return it->get<long long>();
}

// A missing key and a value that is no string both give an empty string, which callers take as
// absent. Too long a string is cut to most bytes, not refused.
std::string text(const nlohmann::json& j, const char* key, std::size_t most = 64) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return {};
    std::string s = it->get<std::string>();
    return s.size() > most ? s.substr(0, most) : s;
}

// The rows of a board answer, {"rows": [{"rank", "name", "result", "day"}]}; rows of the
// wrong shape are left out.
std::vector<BoardRow> rows_of(const nlohmann::json& j, std::size_t most, const std::string& me) {
    std::vector<BoardRow> rows;
    const auto list = j.is_object() ? j.find("rows") : j.end();
    if (!j.is_object() || list == j.end() || !list->is_array()) return rows;
    for (const nlohmann::json& r : *list) {
        // The limit counts accepted rows, so a malformed entry does not take the place of a good
        // one.
        if (rows.size() >= most) break;
        if (!r.is_object()) continue;
        const auto rank = whole(r, "rank"), result = whole(r, "result");
        // Rank and result are required and ranks begin at 1; a missing name or day only leaves
        // that field empty.
        if (!rank || !result || *rank < 1) continue;
        // The player's own row: the server's id of its player is ours.
        const auto player = r.find("player");
        // The server's id may be a string or a number. player_ is kept as text, so the number 42
        // is compared by its JSON text "42". With no id of our own, no row is marked.
        const bool mine = !me.empty() && player != r.end() &&
                          (player->is_string() ? player->get<std::string>() == me : player->dump() == me);
        // The id of the game's replay, kept by the server for the top and each best.
        const auto replay = whole(r, "replay");
        rows.push_back({*rank, text(r, "name", 64), *result, text(r, "day", 10), mine,
                        replay && *replay > 0 ? std::to_string(*replay) : ""});
    }
    return rows;
}

// The error of a refusal, {"error", "message"}, for the log.
std::string refusal(const HttpAnswer& a) {
    const std::optional<nlohmann::json> j = json_of(a);
    std::string why = j && j->is_object() ? text(*j, "message", 200) : "";
    return "status " + std::to_string(a.status) + (why.empty() ? "" : " (" + why + ")");
}

// A refusal as the player reads it: the server's message as a sentence ("a name has 1 to
// 16 characters" becomes "A name has 1 to 16 characters."), or a plain line without one.
std::string refusal_words(const HttpAnswer& a) {
    const std::optional<nlohmann::json> j = json_of(a);
    std::string message = j && j->is_object() ? text(*j, "message", 200) : "";
    if (message.empty()) return "The server did not take that name.";
    // Only an ASCII small letter is raised; a digit or the first byte of a longer UTF-8 character
    // is left alone.
    if (message[0] >= 'a' && message[0] <= 'z') message[0] = static_cast<char>(message[0] - 'a' + 'A');
    if (message.back() != '.') message += '.';
    return message;
}

// A ticket as the server or the tickets file gives it, {"ticket", "seed", "expires"}.
std::optional<GameTicket> ticket_of(const nlohmann::json& j, std::string board) {
    // The board comes from the caller, who knows which one was asked for. An expired ticket is
    // accepted here; drop_expired, take_ticket and post_game compare the time.
    if (!j.is_object()) return std::nullopt;
    const std::string ticket = text(j, "ticket", 1000);
    const auto seed = whole(j, "seed"), expires = whole(j, "expires");
    if (ticket.empty() || !seed || *seed < 0 || static_cast<std::uint64_t>(*seed) > kMostSeed || !expires)
        return std::nullopt;
    return GameTicket{ticket, static_cast<std::uint64_t>(*seed), std::move(board), *expires};
}

// Writes the keys that ticket_of reads back, plus the board, which load_tickets reads for itself.
// The names have to change together.
nlohmann::json ticket_json(const GameTicket& t) {
    return {{"ticket", t.ticket}, {"seed", t.seed}, {"board", t.board}, {"expires", t.expires}};
}

// Decides whether a post stays queued. No contact (0), a timeout, a rate limit or a server error
// may pass, so the post is tried again; another 4xx such as 400 would be refused again and counts
// as final.
bool worth_retrying(const HttpAnswer& a) { return a.status == 0 || a.status == 408 || a.status == 429 || a.status >= 500; }

}  // namespace

OnlineGameServices::OnlineGameServices(std::string server, HttpRequests& http, Storage& storage, GameServices& local,
                                       Log& log, std::function<double()> now, std::function<std::int64_t()> wall)
    : server_(std::move(server)), http_(http), storage_(storage), local_(local), log_(log),
      now_(now ? std::move(now) : steady_seconds), wall_(wall ? std::move(wall) : wall_seconds),
      random_(std::random_device{}()) {
    while (!server_.empty() && server_.back() == '/') server_.pop_back();
    // All three loads come before pump(), which acts on what they fill: the token decides between
    // signing up and sending, the tickets decide how many are asked for.
    load_account();
    load_outbox();
    load_tickets();
    // Each start tries at once, with its back-off begun afresh.
    next_try_ = now_();
    // Reaches an account whose token was saved but whose name was not, as when the program stopped
    // between the two saves after a sign-up. With a name already held, offer_name does nothing.
    if (!token_.empty() && playing_) offer_name();
    pump();
}

void OnlineGameServices::load_account() {
    const std::optional<std::string> bytes = storage_.read_text(kAccountFile);
    if (!bytes) return;
    std::string why;
    const std::optional<nlohmann::json> j = parse_json(*bytes, why);
    // The damaged file is put aside now because the coming sign-up saves a new account under the
    // same name.
    if (!j || !j->is_object()) {
        const std::optional<std::string> kept = storage_.back_up(kAccountFile);
        log_.write(std::string("online: ") + kAccountFile + " cannot be read; " +
                   (kept ? "kept as " + *kept : std::string("it cannot be kept aside")) + ", signing up again");
        return;
    }
    player_ = text(*j, "player", 200);
    token_ = text(*j, "token", 200);
    signup_key_ = text(*j, "signup_key", 64);
    name_ = text(*j, "name", 64);
    // The two flags lean opposite ways: only a literal true counts as offered, and only a literal
    // false turns online play off. A missing or mistyped value therefore means not yet offered,
    // and playing.
    name_offered_ = j->contains("name_offered") && (*j)["name_offered"] == true;
    playing_ = !(j->contains("play_online") && (*j)["play_online"] == false);
    // The id belongs to the token. signup_key_ is kept, though: with it an interrupted sign-up is
    // repeated as the same request.
    if (token_.empty()) player_.clear();
}

void OnlineGameServices::load_outbox() {
    const std::optional<std::string> bytes = storage_.read_text(kOutboxFile);
    if (!bytes) return;
    std::string why;
    const std::optional<nlohmann::json> j = parse_json(*bytes, why);
    const bool ours = j && j->is_object() && j->contains("posts") && (*j)["posts"].is_array();
    if (ours)
        for (const nlohmann::json& p : (*j)["posts"]) {
            const std::string key = p.is_object() ? text(p, "key") : "", method = p.is_object() ? text(p, "method") : "",
                              path = p.is_object() ? text(p, "path", 300) : "";
            // A post is taken only if it can be sent as it stands; call() appends the path
            // directly to the server's address. A bad entry is skipped and the rest keep their
            // order.
            if (key.empty() || (method != "POST" && method != "PUT") || !path.starts_with("/v1/") || !p.contains("body"))
                continue;
            outbox_.push_back({key, method, path, p["body"]});
        }
    // ours has to be tested first, since the posts array may be read only if it is there. If the
    // file lists 5 posts and 4 were accepted, the file is put aside and rewritten with those 4.
    if (!ours || outbox_.size() != (*j)["posts"].size()) {
        const std::optional<std::string> kept = storage_.back_up(kOutboxFile);
        log_.write(std::string("online: ") + kOutboxFile + " was damaged; " +
                   (kept ? "kept as " + *kept : std::string("it cannot be kept aside")) + ", " +
                   std::to_string(outbox_.size()) + " posts read from it");
        save_outbox();
    }
}

void OnlineGameServices::load_tickets() {
    const std::optional<std::string> bytes = storage_.read_text(kTicketsFile);
    if (!bytes) return;
    std::string why;
    const std::optional<nlohmann::json> j = parse_json(*bytes, why);
    bool sound = j && j->is_object() && j->contains("tickets") && (*j)["tickets"].is_array();
    if (sound)
        for (const nlohmann::json& t : (*j)["tickets"]) {
            const std::string board = t.is_object() ? text(t, "board") : "";
            std::optional<GameTicket> ticket = ticket_of(t, board);
            // A daily ticket in this list counts as damage, since it belongs under its own key.
            // One bad entry marks the file as damaged, but the good ones are still taken.
            if (ticket && (board == "classic" || board == "timer"))
                tickets_.push_back(std::move(*ticket));
            else
                sound = false;
        }
    if (sound && j->contains("daily")) {
        const nlohmann::json& d = (*j)["daily"];
        std::optional<GameTicket> ticket = ticket_of(d, kDailyBoard);
        const std::string date = ticket ? text(d, "date", 10) : "";
        // The date is read only from a valid ticket, so this test covers both. A past date is
        // loaded too; daily() hides it and top_up replaces it.
        if (!date.empty()) {
            daily_ticket_ = std::move(*ticket);
            daily_ = DailyBoard{date, daily_ticket_.seed, d.value("played", false) == true, whole(d, "rank").value_or(0)};
        } else {
            sound = false;
        }
    }
    if (!sound) {
        storage_.back_up(kTicketsFile);
        log_.write(std::string("online: ") + kTicketsFile + " was damaged; kept as " + kTicketsFile + ".bak, " +
                   std::to_string(tickets_.size()) + " tickets read from it");
        save_tickets();
    }
}

void OnlineGameServices::save_tickets() {
    nlohmann::json list = nlohmann::json::array();
    for (const GameTicket& t : tickets_) list.push_back(ticket_json(t));
    nlohmann::json j = {{"version", 1}, {"tickets", list}};
    // daily_ticket_ means something only while daily_ is set, so the two are written as one entry.
    if (daily_) {
        nlohmann::json d = ticket_json(daily_ticket_);
        d["date"] = daily_->date;
        d["played"] = daily_->played;
        d["rank"] = daily_->rank;
        j["daily"] = d;
    }
    if (!storage_.write_text(kTicketsFile, j.dump())) log_.write("online: the tickets could not be saved");
}

// daily() and top_up() compare this text with the server's date as it stands, so both must be
// written in the same form.
std::string OnlineGameServices::today() const { return utc_day(static_cast<std::time_t>(wall_())); }

void OnlineGameServices::drop_expired() {
    const std::int64_t now = wall_();
    const std::size_t before = tickets_.size();
    // A ticket is gone in the very second it names: one with expires 1000 is dropped when the
    // clock reads 1000. take_ticket and post_game use the same bound for the daily ticket and for
    // finished games.
    std::erase_if(tickets_, [&](const GameTicket& t) { return t.expires <= now; });
    // take_ticket calls this each time for a stocked board, so the file is written only when
    // something was dropped.
    if (tickets_.size() == before) return;
    log_.write("online: " + std::to_string(before - tickets_.size()) + " expired tickets dropped");
    save_tickets();
}

std::size_t OnlineGameServices::tickets(std::string_view board) const {
    return static_cast<std::size_t>(
        std::count_if(tickets_.begin(), tickets_.end(), [&](const GameTicket& t) { return t.board == board; }));
}

std::optional<GameTicket> OnlineGameServices::take_ticket(std::string_view board) {
    if (!playing_) return std::nullopt;
    if (board == kDailyBoard) {
        // Handed out until a game of it is finished: a daily game left half way leaves
        // today's ranked game still to play.
        const std::optional<DailyBoard> d = daily();
        if (!d || d->played || daily_ticket_.expires <= wall_()) return std::nullopt;
        return daily_ticket_;
    }
    drop_expired();
    const auto it = std::find_if(tickets_.begin(), tickets_.end(), [&](const GameTicket& t) { return t.board == board; });
    if (it == tickets_.end()) return std::nullopt;
    // Copied first, because erase() ends the life of the element that the iterator points to.
    GameTicket taken = *it;
    // Taken off the list and saved before it is handed out, so that the stored stock does not
    // offer it again after a crash in mid-game.
    tickets_.erase(it);
    save_tickets();
    pump();  // and another is asked for
    return taken;
}

void OnlineGameServices::post_game(const GameTicket& ticket, std::string replay) {
    if (!playing_) return;
    if (ticket.expires <= wall_()) {
        log_.write("online: a game's ticket has expired; the game stays in the player's own bests");
        return;
    }
    // The ticket's text is compared, not just its board. A game begun on yesterday's ticket and
    // finished after top_up fetched today's must not mark today's ranked game as played.
    if (ticket.board == kDailyBoard && daily_ && daily_ticket_.ticket == ticket.ticket) {
        // The day's ranked game is this one: any later daily game is practice.
        daily_->played = true;
        save_tickets();
    }
    queue("POST", "/v1/boards/" + ticket.board + "/games", {{"ticket", ticket.ticket}, {"replay", std::move(replay)}});
}

std::optional<DailyBoard> OnlineGameServices::daily() const {
    // An entry from another day counts as none, which is also what makes top_up ask for the new
    // day's ticket.
    if (!daily_ || daily_->date != today()) return std::nullopt;
    return daily_;
}

void OnlineGameServices::top_up() {
    if (now() < next_top_up_) return;
    for (const char* board : kTicketBoards) {
        // Counts the requests under way for this board. pump() comes here often, and without the
        // count each call would ask for the same missing tickets again.
        int& asking = asking_[board];
        // Held tickets and awaited ones both count: with 1 held and 1 on its way, kTicketsEach - 2
        // more are requested.
        while (tickets(board) + static_cast<std::size_t>(asking) < kTicketsEach) {
            // Raised before the request is sent, as its answer takes one off again, whether it
            // brings a ticket or not.
            ++asking;
            const nlohmann::json body = {{"mode", board}};
            http_.send(call("POST", "/v1/games", &body), guard([this, board](HttpAnswer a) {
                --asking_[board];
                const std::optional<nlohmann::json> j = a.status == 200 ? json_of(a) : std::nullopt;
                std::optional<GameTicket> ticket = j ? ticket_of(*j, board) : std::nullopt;
                if (!ticket) {
                    // One failure holds back the next round for all boards, the daily one
                    // included. Requests already under way may still bring their tickets.
                    next_top_up_ = now() + kTicketRetrySeconds * std::uniform_real_distribution<double>(0.5, 1.0)(random_);
                    return;
                }
                tickets_.push_back(std::move(*ticket));
                save_tickets();
            }));
        }
    }
    // Only one daily request is under way at a time, and none is sent while today's entry is held.
    if (daily() || asking_daily_) return;
    asking_daily_ = true;
    http_.send(call("GET", "/v1/daily", nullptr), guard([this](HttpAnswer a) {
        asking_daily_ = false;
        const std::optional<nlohmann::json> j = a.status == 200 ? json_of(a) : std::nullopt;
        std::optional<GameTicket> ticket = j ? ticket_of(*j, kDailyBoard) : std::nullopt;
        const std::string date = ticket ? text(*j, "date", 10) : "";
        // A server whose clock disagrees on the day is asked again later, not at once.
        if (date.empty() || date != today()) {
            next_top_up_ = now() + kTicketRetrySeconds * std::uniform_real_distribution<double>(0.5, 1.0)(random_);
            return;
        }
        // Played and rank belong to a date: a ticket for the same date keeps them, a new date
        // starts with false and 0.
        const bool same_day = daily_ && daily_->date == date;
        daily_ticket_ = std::move(*ticket);
        daily_ = DailyBoard{date, daily_ticket_.seed, same_day && daily_->played, same_day ? daily_->rank : 0};
        save_tickets();
    }));
}

void OnlineGameServices::save_account() {
    // load_account reads these same keys. If the token's key were changed in one place only, the
    // next start would find no token and sign up a new player.
    const nlohmann::json j = {{"player", player_}, {"token", token_}, {"signup_key", signup_key_}, {"name", name_},
                              {"name_offered", name_offered_}, {"play_online", playing_}};
    if (!storage_.write_text(kAccountFile, j.dump())) log_.write("online: the account could not be saved");
}

void OnlineGameServices::save_outbox() {
    // The array's order is the sending order, and load_outbox restores it as it was.
    nlohmann::json posts = nlohmann::json::array();
    for (const Post& p : outbox_) posts.push_back({{"key", p.key}, {"method", p.method}, {"path", p.path}, {"body", p.body}});
    if (!storage_.write_text(kOutboxFile, nlohmann::json{{"version", 1}, {"posts", posts}}.dump()))
        log_.write("online: the outbox could not be saved");
}

std::string OnlineGameServices::new_key() {
    // Two numbers of 16 hex digits and the closing zero make 33 bytes. Padding keeps the length
    // fixed: 255 becomes 00000000000000ff.
    char hex[33];
    std::snprintf(hex, sizeof hex, "%016llx%016llx", static_cast<unsigned long long>(random_()),
                  static_cast<unsigned long long>(random_()));
    return hex;
}

// The token is read when the call is built, not when a post is queued, so a post that waited
// through a new sign-up goes out under the new account. A null body sends none, while an empty
// object is sent as {}.
HttpCall OnlineGameServices::call(std::string method, const std::string& path, const nlohmann::json* body,
                                  const std::string& key) const {
    HttpCall c;
    c.method = std::move(method);
    c.url = server_ + path;
    c.headers.push_back("Accept: application/json");
    if (!token_.empty()) c.headers.push_back("Authorization: Bearer " + token_);
    if (!key.empty()) c.headers.push_back("Idempotency-Key: " + key);
    if (body) c.body = body->dump();
    return c;
}

// The key is made once and stored with the post. Each retry, even after a restart, carries the
// same Idempotency-Key, by which the server can tell a repeat from a second post.
void OnlineGameServices::queue(std::string method, std::string path, nlohmann::json body) {
    // Written whole before it is sent: a crash from here on loses nothing.
    outbox_.push_back({new_key(), std::move(method), std::move(path), std::move(body)});
    // The oldest post gives way when the outbox is full. It may be the one being sent; send_next
    // works on a copy and later erases by key, so no other post is removed in its place.
    if (outbox_.size() > kMostQueued) outbox_.erase(outbox_.begin());
    save_outbox();
    pump();
}

void OnlineGameServices::post_score(std::string_view leaderboard, long long score) {
    // The server ranks only the games it played again (post_game): a score alone stays
    // in the player's own bests.
    local_.post_score(leaderboard, score);
}

void OnlineGameServices::post_achievement(std::string_view id, double percent) {
    // Posted again and again once earned (each coin star, each visit to the shop): the
    // server hears of it once.
    const auto earned = local_.earned_achievements();
    const bool known = std::any_of(earned.begin(), earned.end(), [&](const EarnedAchievement& e) { return e.id == id; });
    local_.post_achievement(id, percent);
    if (known || !playing_) return;
    queue("POST", "/v1/players/me/achievements", {{"id", id}, {"percent", percent}});
}

// The callbacks hold a bare this, so each one given to http_.send() here is wrapped by this
// method. The weak pointer expires along with alive_, and the callback is then not run.
std::function<void(HttpAnswer)> OnlineGameServices::guard(std::function<void(HttpAnswer)> done) const {
    // An answer that comes after this provider is gone is dropped.
    return [alive = std::weak_ptr<int>(alive_), done = std::move(done)](HttpAnswer a) {
        if (!alive.expired()) done(std::move(a));
    };
}

void OnlineGameServices::offer_name() {
    // The name a new player is offered, which they may keep or change in the options.
    if (!name_.empty()) return;
    // Both ends are included, so the number has four digits and a name such as "Player 4821" has
    // 11 characters.
    name_ = "Player " + std::to_string(std::uniform_int_distribution<int>(1000, 9999)(random_));
    save_account();
    queue("PUT", kNamePath, {{"name", name_}});
}

void OnlineGameServices::set_plays_online(bool on) {
    // Turning online play off discards nothing: the outbox, account and tickets stay, and pump()
    // merely stops sending.
    if (on == playing_) return;
    playing_ = on;
    save_account();
    if (on) {
        // Forgets an earlier back-off, so the first attempt is made now and not after the rest of
        // an old wait.
        failures_ = 0;
        next_try_ = now();
        pump();
    }
}

void OnlineGameServices::set_name(std::string name) {
    name_ = std::move(name);
    // A refusal speaks of the previous name and would be wrong beside the new one.
    name_refusal_.clear();
    save_account();
    // The player's own choice waits for Play online, unlike what play posts meanwhile.
    queue("PUT", kNamePath, {{"name", name_}});
}

void OnlineGameServices::pump() {
    // Comes before the tests below, so that http_ gets its turn even while online play is off or a
    // back-off is running.
    http_.pump();
    if (!playing_ || now() < next_try_) return;
    // Everything queued needs an account, so posts wait until the sign-up has brought a token.
    if (token_.empty()) {
        if (!sending_) create_player();
        return;
    }
    // Ticket requests have counters of their own and may run beside a post; sending_ holds back
    // only sign-ups and outbox posts, of which one is under way at a time.
    top_up();
    if (!sending_ && !outbox_.empty()) send_next();
}

void OnlineGameServices::back_off(const HttpAnswer& a) {
    // A 408 or 429 does not count as out of reach: the server did answer, so its boards go on
    // being shown.
    if (a.status == 0 || a.status >= 500) reachable_ = false;
    // The first failure waits on a factor of 1, then 2, 4 and 8, up to kMostBackoffSeconds.
    // Capping the exponent at 16 keeps the factor at 65536 or less however long an outage lasts.
    const double doubled = std::min(kMostBackoffSeconds, kFirstBackoffSeconds * std::pow(2.0, std::min(failures_, 16)));
    ++failures_;
    // Jitter spreads the retries of many players after an outage.
    double wait = doubled * std::uniform_real_distribution<double>(0.5, 1.0)(random_);
    // The server's own wait is a lower bound: a computed 3 seconds with a retry_after of 10
    // becomes 10, even above the usual maximum. A negative value means that none was given.
    if (a.retry_after >= 0) wait = std::max(wait, a.retry_after);
    next_try_ = now() + wait;
}

void OnlineGameServices::create_player() {
    if (signup_key_.empty()) {
        // Kept before it is sent, so that a sign-up cut short by a crash is not made twice.
        signup_key_ = new_key();
        save_account();
    }
    sending_ = true;
    const nlohmann::json empty = nlohmann::json::object();
    http_.send(call("POST", "/v1/players", &empty, signup_key_), guard([this](HttpAnswer a) {
        sending_ = false;
        const std::optional<nlohmann::json> j = a.status / 100 == 2 ? json_of(a) : std::nullopt;
        const std::string token = j && j->is_object() ? text(*j, "token", 200) : "";
        // Any failure is tried again later, even a 4xx that would be final for a post, since
        // nothing queued can go out without a token. signup_key_ stays, so the next try repeats
        // this sign-up instead of starting another.
        if (token.empty()) {
            if (a.status / 100 == 2) log_.write("online: the server's answer to a sign-up is not one we read");
            back_off(a);
            return;
        }
        token_ = token;
        // A numeric id is kept as its JSON text, the form that rows_of compares with.
        const auto id = j->find("id");
        player_ = id == j->end() ? "" : id->is_string() ? id->get<std::string>().substr(0, 200) : id->dump();
        // This key has done its work. A later sign-up, after account_refused, needs a fresh one or
        // it would look like a repeat of this one.
        signup_key_.clear();
        reachable_ = true;
        failures_ = 0;
        log_.write("online: signed up as player " + player_);
        save_account();
        offer_name();
        // Sends what waited for the account, also when no name was offered. If offer_name already
        // started a post, sending_ prevents a second.
        pump();
    }));
}

void OnlineGameServices::account_refused() {
    // The server no longer knows the token (the account moved to another device, or a
    // store begun again): sign up anew, and what waits goes with the new account. It goes
    // on as a new player, offered a name of its own; the old account keeps its name.
    log_.write("online: the server refused the account; signing up again");
    // An empty token is what makes the pump() at the end sign up.
    token_.clear();
    player_.clear();
    name_.clear();
    name_offered_ = false;
    // A waiting name was meant for the old account and would otherwise be given to the new player.
    // The other posts stay and go out with the new token.
    std::erase_if(outbox_, [](const Post& p) { return p.path == kNamePath; });
    save_outbox();
    save_account();
    pump();
}

void OnlineGameServices::send_next() {
    // A copy, since the outbox may be changed while the request is under way.
    const Post post = outbox_.front();
    sending_ = true;
    http_.send(call(post.method, post.path, &post.body, post.key), guard([this, key = post.key, path = post.path](HttpAnswer a) {
        sending_ = false;
        // Has to come before the general handling, which would take a 401 as final and erase the
        // post. Here it stays queued for the new account, unless it is a name.
        if (a.status == 401) return account_refused();
        // The post stays at the front, so later ones wait behind it and the order is kept.
        if (worth_retrying(a)) {
            back_off(a);
            return;
        }
        // Even a refusal proves that the server answers, so it ends the back-off and the next post
        // can follow at once.
        reachable_ = true;
        failures_ = 0;
        if (a.status / 100 != 2) {
            // Final, a refused game among them: it stays in the player's own bests.
            log_.write("online: the server refused a post to " + path + ": " + refusal(a));
            if (path == kNamePath) name_refusal_ = refusal_words(a);
        } else if (path == std::string("/v1/boards/") + kDailyBoard + "/games" && daily_) {
            const std::optional<nlohmann::json> j = json_of(a);
            // A missing or zero rank leaves the one already known.
            if (const auto rank = j && j->is_object() ? whole(*j, "rank") : std::nullopt; rank && *rank > 0) {
                daily_->rank = *rank;
                save_tickets();
            }
        }
        // Only the post that was sent leaves; the outbox may have moved on meanwhile.
        std::erase_if(outbox_, [&](const Post& p) { return p.key == key; });
        save_outbox();
        pump();
    }));
}

bool OnlineGameServices::name_pending() const {
    // Read from the outbox and not from a flag of its own, so the answer is still right after a
    // restart.
    return std::any_of(outbox_.begin(), outbox_.end(), [](const Post& p) { return p.path == kNamePath; });
}

void OnlineGameServices::set_name_offered() {
    name_offered_ = true;
    save_account();
}

void OnlineGameServices::back_up(std::string progress) {
    std::string why;
    std::optional<nlohmann::json> j = parse_json(progress, why);
    // Checked before anything is removed: unreadable progress leaves an older waiting backup in
    // place.
    if (!j || !j->is_object() || !playing_) return;
    // Only the newest backup counts: one waiting is replaced.
    std::erase_if(outbox_, [](const Post& p) { return p.path == kBackupPath; });
    queue("PUT", kBackupPath, {{"progress", std::move(*j)}});
}

void OnlineGameServices::move_failed(const HttpAnswer& a) {
    move_.phase = MoveStep::Phase::failed;
    if (a.status == 0 || a.status >= 500) {
        reachable_ = false;
        move_.message = "The server cannot be reached. Try again once you are online.";
        return;
    }
    // Also reached when the status was fine but the body could not be used; without a message in
    // it the general line is shown.
    const std::optional<nlohmann::json> j = json_of(a);
    const std::string message = j && j->is_object() ? text(*j, "message", 200) : "";
    move_.message = message.empty() ? "The server did not take that. Try again." : message;
}

void OnlineGameServices::ask_move_code(std::string progress) {
    move_ = {MoveStep::Phase::waiting, "", ""};
    std::string why;
    const std::optional<nlohmann::json> j = parse_json(progress, why);
    if (!playing_ || token_.empty()) {
        move_ = {MoveStep::Phase::failed, "",
                 playing_ ? "Not signed in yet. Try again in a moment." : "Turn Play online on first."};
        return;
    }
    // Progress that is no JSON object does not stop the request; the code is then asked for
    // without it.
    const nlohmann::json body = j && j->is_object() ? nlohmann::json{{"progress", *j}} : nlohmann::json::object();
    // Sent outside the outbox: a failure ends this step through move_failed and is not tried again
    // by itself.
    http_.send(call("POST", "/v1/players/me/move-codes", &body), guard([this](HttpAnswer a) {
        const std::optional<nlohmann::json> answer = a.status == 201 ? json_of(a) : std::nullopt;
        const std::string code = answer && answer->is_object() ? text(*answer, "code", 16) : "";
        if (code.empty()) return move_failed(a);
        reachable_ = true;
        move_ = {MoveStep::Phase::done, code, ""};
    }));
}

void OnlineGameServices::claim_move(std::string code) {
    move_ = {MoveStep::Phase::waiting, "", ""};
    if (!playing_ || token_.empty()) {
        move_ = {MoveStep::Phase::failed, "",
                 playing_ ? "Not signed in yet. Try again in a moment." : "Turn Play online on first."};
        return;
    }
    // The answer carries the account's new token: should it be lost on the way, the
    // same claim sent again gets the same answer rather than a spent code.
    if (code != claimed_code_ || claim_key_.empty()) claim_key_ = new_key();
    claimed_code_ = code;
    const nlohmann::json body = {{"code", code}};
    http_.send(call("POST", "/v1/moves", &body, claim_key_), guard([this](HttpAnswer a) {
        const std::optional<nlohmann::json> j = a.status == 200 ? json_of(a) : std::nullopt;
        if (!j || !j->is_object() || text(*j, "token", 200).empty()) {
            // After no contact or a 5xx the claim may still have gone through, so its key is kept
            // and the same code can be sent again as the same request. An answer below 500 settles
            // it, and the next claim gets a new key.
            if (a.status != 0 && a.status < 500) claim_key_.clear();
            return move_failed(a);
        }
        take_account(*j);
    }));
}

void OnlineGameServices::take_account(const nlohmann::json& j) {
    claim_key_.clear();
    claimed_code_.clear();
    token_ = text(j, "token", 200);
    const auto id = j.find("id");
    player_ = id == j.end() ? "" : id->is_string() ? id->get<std::string>().substr(0, 200) : id->dump();
    name_ = text(j, "name", 64);
    name_offered_ = true;
    name_refusal_.clear();
    // What waited to be sent was the replaced progress's, under the account left behind.
    outbox_.clear();
    save_outbox();
    save_account();
    reachable_ = true;
    log_.write("online: this device is player " + player_ + " now, moved from another device");
    const auto progress = j.find("progress");
    // "null" stands for a move that brought no progress; an empty optional means that there was no
    // move to collect.
    moved_progress_ = progress == j.end() ? "null" : progress->dump();
    move_ = {MoveStep::Phase::done, "", ""};
    // Comes last, because it queues a post for the new account and the outbox was emptied above.
    if (name_.empty()) offer_name();
}

std::optional<std::string> OnlineGameServices::take_moved_progress() {
    std::optional<std::string> out = std::move(moved_progress_);
    // A moved-from optional still counts as holding a value, so without the reset the next call
    // would hand out a leftover string.
    moved_progress_.reset();
    return out;
}

void OnlineGameServices::refresh_boards() {
    if (!playing_) return;
    for (const char* board : kBoards) {
        const std::string base = std::string("/v1/boards/") + board;
        http_.send(call("GET", base + "/top?limit=" + std::to_string(kTopRows), nullptr), guard([this, board](HttpAnswer a) {
            const std::optional<nlohmann::json> j = a.status == 200 ? json_of(a) : std::nullopt;
            if (!j) {
                // Only a failure that may pass marks the server as out of reach; a plain refusal
                // leaves the flag as it was.
                if (worth_retrying(a)) reachable_ = false;
                return;
            }
            reachable_ = true;
            BoardRows& rows = boards_[board];
            rows.online = true;
            rows.top = rows_of(*j, kTopRows, player_);
        }));
        if (token_.empty()) continue;
        // The token is captured to tell a late answer from a current one. If all three boards
        // answer 401, the first clears token_ and starts a new sign-up; the other two then find a
        // different token and leave the new account alone.
        http_.send(call("GET", base + "/around/me?span=" + std::to_string(kAroundSpan), nullptr), guard([this, board, sent = token_](HttpAnswer a) {
            // Refused the token it was sent with, and no post under way says so first.
            if (a.status == 401 && token_ == sent && !sending_) return account_refused();
            const std::optional<nlohmann::json> j = a.status == 200 ? json_of(a) : std::nullopt;
            if (!j) return;
            BoardRows& rows = boards_[board];
            rows.around = rows_of(*j, 2 * kAroundSpan + 1, player_);
            // The player on today's daily board played it, here or on another device.
            if (board == std::string_view(kDailyBoard) && daily())
                for (const BoardRow& r : rows.around)
                    if (r.mine) {
                        // From here on take_ticket no longer hands out today's ticket.
                        daily_->played = true;
                        daily_->rank = r.rank;
                        save_tickets();
                    }
        }));
    }
}

BoardRows OnlineGameServices::board_rows(std::string_view board) const {
    const auto it = boards_.find(board);
    // The fetched rows are not thrown away meanwhile: they show again once the server is reachable
    // and online play is on.
    if (it == boards_.end() || !reachable_ || !playing_) return local_.board_rows(board);
    // A copy, so the marks below do not reach the stored rows. Rank and name must both match,
    // since the two lists come from separate answers and a rank may have passed to someone else in
    // between.
    BoardRows rows = it->second;
    // The player's own rows in the top are marked too.
    for (BoardRow& r : rows.top)
        for (const BoardRow& mine : rows.around)
            if (mine.mine && mine.rank == r.rank && mine.name == r.name) r.mine = true;
    return rows;
}

void OnlineGameServices::fetch_replay(std::string_view id) {
    // Creates the entry on the first request. A new entry has to begin as failed, or the next line
    // would take it for one already under way.
    FetchedReplay& f = replays_[std::string(id)];
    if (f.state != FetchedReplay::State::failed) return;  // on its way, or here
    // Only a replay's number goes into the address, whatever the page's address held.
    const bool number = !id.empty() && id.size() <= 18 && std::all_of(id.begin(), id.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (!number) {
        f = {FetchedReplay::State::failed, "", "there is no such replay."};
        return;
    }
    if (!playing_) {
        f = {FetchedReplay::State::failed, "", "Play online is off (see the options)."};
        return;
    }
    f = {FetchedReplay::State::fetching, "", ""};
    http_.send(call("GET", "/v1/replays/" + std::string(id), nullptr), guard([this, key = std::string(id)](HttpAnswer a) {
        // Looked up again by its key, since the reference used above belongs to a call that has
        // long returned.
        FetchedReplay& got = replays_[key];
        // Starts out as failed, so the branches below need only give the reason, and a failed
        // replay can be asked for again.
        got = {FetchedReplay::State::failed, "", ""};
        const std::optional<nlohmann::json> j = a.status == 200 ? json_of(a) : std::nullopt;
        // The usual limit of 64 bytes would cut a replay short, so the limit for a whole JSON text
        // is used.
        const std::string replay = j && j->is_object() ? text(*j, "replay", kMaxJsonBytes) : "";
        if (!replay.empty())
            got = {FetchedReplay::State::ready, replay, ""};
        else if (a.status == 404)
            got.why = "the server has no such replay.";
        else if (worth_retrying(a))
            got.why = "the server cannot be reached.";
        else
            got.why = "the server did not send it.";
    }));
}

FetchedReplay OnlineGameServices::fetched_replay(std::string_view id) const {
    // find() adds no entry, so asking about an unknown id does not change what fetch_replay sees.
    const auto it = replays_.find(id);
    return it == replays_.end() ? FetchedReplay{FetchedReplay::State::failed, "", "it was never asked for."} : it->second;
}
