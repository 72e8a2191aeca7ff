// Verified games: tickets that deal ranked games from the server's seeds, the daily deal,
// the post of a finished game's replay (played again here, and ranked on what this
// server computed), and the replays kept for watching.
#include <charconv>
#include <chrono>
#include <memory>

#include "kit/game_state.hpp"
#include "platform/base64.hpp"
#include "registry/replay_check.hpp"
#include "server/api.hpp"
#include "server/tickets.hpp"

namespace {

// A ticket is good for a week of play offline.
constexpr std::int64_t kTicketSeconds = 7 * 24 * 60 * 60;
// A replay is at most this long: a two-hour game tapped without a pause stays well inside.
constexpr std::size_t kGameBodyCap = 512 * 1024;

// Fractions of a second are dropped, so ticket expiries and the time they are compared with are
// both in whole seconds.
std::int64_t seconds(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// The midnight UTC that ends the day of `t`.
std::int64_t end_of_day(std::chrono::system_clock::time_point t) {
    constexpr std::int64_t kDay = 24 * 60 * 60;
    const std::int64_t s = seconds(t);
    // Midnight belongs to the day it begins: 86400 gives (1 + 1) * 86400 = 172800. Division rounds
    // toward zero, so a time before 1970 that is not on a midnight would land a day late without
    // the subtraction: -1 gives 86400 - 86400 = 0.
    return (s / kDay + 1) * kDay - (s < 0 && s % kDay != 0 ? kDay : 0);
}

Response refused(std::string_view code, std::string_view reason) { return error_reply(422, code, reason); }

// The board a ticket's games go to.
std::string board_of_mode(const std::string& mode) {
    // post_game compares this with the board in the path, so a daily ticket cannot be spent on the
    // plain classic board. Any mode not named here falls to classic.
    if (mode == "timer") return "timer";
    if (mode == "daily") return "daily-classic";
    return "classic";
}

// The refusal codes of the replay check's reasons.
std::string_view code_of(const std::string& refusal) {
    // A reason without a line here is reported as "end_differs", so a new reason in the replay
    // check needs its own line to get its own code.
    if (refusal == refusals::kRulesVersion) return "unknown_rules";
    if (refusal == refusals::kOutOfOrder) return "out_of_order";
    if (refusal == refusals::kAfterEnd) return "after_end";
    if (refusal == refusals::kNoGameOver) return "no_game_over";
    if (refusal == refusals::kOverCaps) return "over_caps";
    return "end_differs";
}

// The handlers share one secret: new_ticket and daily sign with it, and post_game opens tickets
// with it. A different secret would make tickets already handed out unreadable.
struct GameRoutes {
    std::string secret;  // never logged, never sent

    Response new_ticket(Call& call) const {
        const auto mode = call.body.find("mode");
        // "daily" is refused here, so a daily ticket comes only from daily(), which gives it the
        // fixed id.
        if (mode == call.body.end() || !mode->is_string() || (*mode != "classic" && *mode != "timer"))
            return error_reply(400, "bad_request", "\"mode\" wants \"classic\" or \"timer\"");
        // The day stays empty because post_game dates these games by the time of the post. The
        // random id lets one player hold many tickets, each spent separately.
        Ticket t{random_nonce(), random_seed(), mode->get<std::string>(), call.player,
                 seconds(call.context.clock()) + kTicketSeconds, ""};
        return json_reply(200, {{"ticket", sign_ticket(t, secret)}, {"seed", t.seed}, {"expires", t.expires}});
    }

    Response daily(Call& call) const {
        // The clock is read once, so the day, the seed and the expiry agree even when midnight
        // passes during the call.
        const auto now = call.context.clock();
        const std::string day = utc_day(now);
        // One daily ticket a player a day: its id is the day and the player, so only the
        // first game posted with it is ranked.
        Ticket t{"daily/" + day + "/" + std::to_string(call.player), daily_seed(day, secret), "daily", call.player,
                 end_of_day(now), day};
        return json_reply(200, {{"date", day}, {"seed", t.seed}, {"ticket", sign_ticket(t, secret)}, {"expires", t.expires}});
    }

    Response post_game(Call& call) const {
        const std::string& board = call.params.at("board");
        if (!known_board(board)) return error_reply(404, "unknown_board", "there is no such board");
        const auto ticket_text = call.body.find("ticket");
        const auto replay_text = call.body.find("replay");
        if (ticket_text == call.body.end() || !ticket_text->is_string() || replay_text == call.body.end() ||
            !replay_text->is_string())
            return error_reply(400, "bad_request", "the body wants \"ticket\" and \"replay\", both strings");
        const std::optional<Ticket> ticket = open_ticket(ticket_text->get<std::string>(), secret);
        if (!ticket) return refused("bad_signature", "the ticket is not one this server signed");
        const auto now = call.context.clock();
        // The expiry second itself is too late: a ticket that expires at 172800 is accepted at
        // 172799 and refused at 172800.
        if (seconds(now) >= ticket->expires) return refused("ticket_expired", "the ticket has expired");
        if (ticket->player != call.player) return refused("wrong_player", "the ticket is another player's");
        if (board_of_mode(ticket->mode) != board) return refused("wrong_mode", "the ticket is for another mode");
        auto& store = call.context.store;
        // An early answer that spares decoding and replaying the game. It does not settle the
        // matter, since two posts can both pass here; the store's post_game below decides.
        if (store.ticket_spent(ticket->id)) return refused("ticket_spent", "the ticket was spent already");

        const std::optional<std::string> bytes = base64_decode(replay_text->get<std::string>());
        std::string why;
        // Undecodable base64 leaves `why` empty, which is why the refusal below picks its own text
        // in that case.
        const std::optional<Replay> replay = bytes ? replay_from_bytes(*bytes, why) : std::nullopt;
        if (!replay) return refused("bad_replay", bytes ? why : "the replay is not base64");
        if (replay->seed != ticket->seed) return refused("wrong_seed", "the replay's seed is not its ticket's");
        // Replays know two modes here, 1 for timer and 0 for the rest, so daily and classic
        // tickets both want 0.
        if (replay->mode != (ticket->mode == "timer" ? 1 : 0)) return refused("wrong_mode", "the replay is of another mode");

        ReplayCaps caps;
        caps.max_stock = kMaxCount;  // the most a player can hold
        const ReplayCheck check = check_replay(*replay, caps);
        if (!check.ok()) return refused(code_of(check.refusal), check.refusal);

        // A daily game goes under the day its ticket was dealt for, which also forms the board
        // key. For other boards the day is only stored with the result.
        const std::string day = ticket->mode == "daily" ? ticket->day : utc_day(now);
        GamePost post{board_key(board, day), call.player, check.end.result, day, *bytes, check.used,
                      ticket->id, ticket->expires, seconds(now)};
        const std::optional<bool> best = store.post_game(post);
        // This tests whether there is a value, not what it is: none means the ticket was already
        // spent, while false is still a ranked post and is answered with 200.
        if (!best) return refused("ticket_spent", "the ticket was spent already");
        const auto row = store.me(post.board, call.player);
        return json_reply(200, {{"result", check.end.result}, {"rank", row ? nlohmann::json(row->rank) : nlohmann::json(nullptr)},
                                {"best", *best}});
    }

    Response replay(Call& call) const {
        const std::string& id = call.params.at("id");
        std::int64_t n = 0;
        const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), n);
        // The whole text must be a number: "12x" stops early, an overflowing one sets `ec`, and
        // zero or less is no id. All get the same 404 as an id the store does not have.
        if (ec != std::errc() || end != id.data() + id.size() || n <= 0)
            return error_reply(404, "not_found", "there is no such replay");
        const std::optional<std::string> bytes = call.context.store.replay(n);
        if (!bytes) return error_reply(404, "not_found", "there is no such replay");
        return json_reply(200, {{"id", n}, {"replay", base64_encode(*bytes)}});
    }
};

}  // namespace

void add_game_routes(Router& router, Context& context) {
    auto routes = std::make_shared<GameRoutes>();
    // Without a configured secret a random one is offered to the store, and the value the store
    // returns is the one used, not the one offered.
    routes->secret = context.settings.secret.empty() ? context.store.keep_secret(random_nonce() + random_nonce())
                                                     : context.settings.secret;
    router.add({"POST", "/v1/games", true, true, kBodyCap, [routes](Call& c) { return routes->new_ticket(c); }});
    router.add({"GET", "/v1/daily", true, false, kBodyCap, [routes](Call& c) { return routes->daily(c); }});
    // The token flag matters: call.player is set only on routes that need a token, and post_game
    // compares it with the ticket's player. The larger body cap makes room for the replay.
    router.add({"POST", "/v1/boards/{board}/games", true, true, kGameBodyCap,
                [routes](Call& c) { return routes->post_game(c); }});
    router.add({"GET", "/v1/replays/{id}", false, false, kBodyCap, [routes](Call& c) { return routes->replay(c); }});
}
