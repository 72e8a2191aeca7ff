// The boards: their top, a player's own row and the rows around it, and plain score
// posts on the boards the settings leave unverified.
#include <charconv>

#include "server/api.hpp"

namespace {

constexpr int kMaxLimit = 100, kDefaultLimit = 10;
constexpr int kMaxSpan = 50, kDefaultSpan = 5;
// Results stay exact wherever they are kept, Redis's doubles included.
constexpr std::int64_t kMaxResult = (std::int64_t{1} << 53) - 1;

nlohmann::json rows_json(const std::vector<StoredRow>& rows) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& r : rows)
        out.push_back({{"rank", r.rank},
                       {"player", r.player},
                       {"name", r.name ? nlohmann::json(*r.name) : nlohmann::json(nullptr)},
                       {"result", r.result},
                       {"day", r.day},
                       // A verified game's replay, and the power-ups it used: the one
                       // part of a game the server takes the player's word for is the
                       // stock it started with, so every row shows what it spent.
                       {"replay", r.replay ? nlohmann::json(r.replay) : nlohmann::json(nullptr)},
                       {"used", {{"freezer", r.used[0]}, {"popper", r.used[1]}, {"booster", r.used[2]}}}});
    return {{"rows", out}};
}

// The query's `name` as a whole number from `low` to `high`, `fallback` when absent, or
// none when it is something else.
std::optional<int> whole_query(const Call& call, const std::string& name, int low, int high, int fallback) {
    const auto it = call.request.query.find(name);
    if (it == call.request.query.end()) return fallback;
    int v = 0;
    const std::string& text = it->second;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return std::nullopt;
    return v;
}

// The store's key for the board named in the path on `day`; none for an unknown board.
std::optional<std::string> board_of(const Call& call, const std::string& day) {
    const std::string& board = call.params.at("board");
    if (!known_board(board)) return std::nullopt;
    return board_key(board, day);
}

std::optional<std::string> board_of(const Call& call) { return board_of(call, utc_day(call.context.clock())); }

Response unknown_board() { return error_reply(404, "unknown_board", "there is no such board"); }

Response top(Call& call) {
    const auto board = board_of(call);
    if (!board) return unknown_board();
    const auto limit = whole_query(call, "limit", 1, kMaxLimit, kDefaultLimit);
    if (!limit) return error_reply(400, "bad_request", "limit wants a whole number from 1 to 100");
    return json_reply(200, rows_json(call.context.store.top(*board, *limit)));
}

Response me(Call& call) {
    const auto board = board_of(call);
    if (!board) return unknown_board();
    std::vector<StoredRow> rows;
    if (auto row = call.context.store.me(*board, call.player)) rows.push_back(*row);
    return json_reply(200, rows_json(rows));
}

Response around(Call& call) {
    const auto board = board_of(call);
    if (!board) return unknown_board();
    const auto span = whole_query(call, "span", 0, kMaxSpan, kDefaultSpan);
    if (!span) return error_reply(400, "bad_request", "span wants a whole number from 0 to 50");
    return json_reply(200, rows_json(call.context.store.around(*board, call.player, *span)));
}

Response post_score(Call& call) {
    const std::string day = utc_day(call.context.clock());
    const auto board = board_of(call, day);
    if (!board) return unknown_board();
    if (!call.context.settings.unverified.count(call.params.at("board")))
        return error_reply(404, "not_found", "this board ranks only verified games");
    const auto it = call.body.find("result");
    if (it == call.body.end() || !it->is_number_integer() || it->is_boolean() ||
        (it->is_number_unsigned() ? it->get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxResult)
                                  : (it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > kMaxResult)))
        return error_reply(400, "bad_request", "\"result\" wants a whole number from 0 to 2^53 - 1");
    const std::int64_t result = it->get<std::int64_t>();
    auto& store = call.context.store;
    const bool best = store.post_result(*board, call.player, result, day);
    const auto row = store.me(*board, call.player);
    nlohmann::json out = {{"best", best}};
    if (row) {
        out["result"] = row->result;
        out["rank"] = row->rank;
    }
    return json_reply(200, out);
}

}  // namespace

void add_board_routes(Router& router) {
    router.add({"GET", "/v1/boards/{board}/top", false, false, kBodyCap, top});
    router.add({"GET", "/v1/boards/{board}/me", true, false, kBodyCap, me});
    router.add({"GET", "/v1/boards/{board}/around/me", true, false, kBodyCap, around});
    router.add({"POST", "/v1/boards/{board}/scores", true, true, kBodyCap, post_score});
}
