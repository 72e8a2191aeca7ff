#include "server/api.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/json_text.hpp"
#include "server/secrets.hpp"

namespace {

constexpr std::int64_t kKeptAnswerSeconds = 24 * 60 * 60;
// A key still under way this long after it was taken belongs to a request that will not
// finish (its server stopped): a retry takes it over.
constexpr std::int64_t kAbandonedSeconds = 60;
constexpr std::size_t kMaxIdempotencyKey = 255;
constexpr std::size_t kDigestBytes = 32;  // a SHA-256
// Token hashes whose players are known, so that most requests skip the store's lookup
// (a token never changes its player). Past this many, the cache starts afresh.
constexpr std::size_t kKnownTokens = 200000;
// A token's player is asked of the store again after this long, so that a token another
// instance gave up (an account moved to another device) is refused here soon too.
constexpr auto kKnownTokenTime = std::chrono::seconds(30);

Response too_many(int seconds) {
    Response r = error_reply(429, "rate_limited", "too many requests; try again in " + std::to_string(seconds) + " s");
    r.headers.emplace_back("Retry-After", std::to_string(seconds));
    return r;
}

bool iequals_prefix(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}

bool token_shaped(std::string_view token) {
    return token.size() == 43 && std::all_of(token.begin(), token.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
           });
}

bool key_shaped(std::string_view key) {
    return !key.empty() && key.size() <= kMaxIdempotencyKey &&
           std::all_of(key.begin(), key.end(), [](char c) { return c >= ' ' && c < 127; });
}

}  // namespace

Api::Api(Store& store, const Settings& settings, Clock clock)
    : context_{store, std::move(clock), settings, {}}, per_address_(settings.rate_limit), per_token_(settings.rate_limit) {
    if (!settings.site.empty()) site_ = std::make_unique<Site>(settings.site);
    router_.add({"GET", "/healthz", false, false, kBodyCap,
                 [](Call&) { return json_reply(200, {{"status", "ok"}}); }});
    router_.add({"GET", "/metrics", false, false, kBodyCap, [this](Call&) {
                     Response r;
                     r.content_type = "text/plain; version=0.0.4";
                     r.body = metrics_.text();
                     return r;
                 }});
    add_player_routes(router_);
    add_board_routes(router_);
    add_move_routes(router_);
    add_game_routes(router_, context_);
    context_.token_changed = [this](std::int64_t player) {
        std::lock_guard lock(tokens_mu_);
        std::erase_if(known_tokens_, [player](const auto& known) { return known.second.player == player; });
    };
}

Response Api::handle(const Request& request) {
    const auto start = std::chrono::steady_clock::now();
    std::string route_name = "(none)";
    Response r;
    try {
        r = answer(request, route_name);
    } catch (const StoreUnavailable& e) {
        metrics_.count_store_error();
        log_store_error(request.method + " " + route_name + ": " + e.what());
        r = error_reply(503, "store_unavailable", "the store is not answering; try again shortly");
        r.headers.emplace_back("Retry-After", "1");
    }
    const std::string_view origin = request.header("origin");
    const auto& allowed = context_.settings.origins;
    if (!origin.empty() && std::find(allowed.begin(), allowed.end(), origin) != allowed.end()) {
        r.headers.emplace_back("Access-Control-Allow-Origin", std::string(origin));
        r.headers.emplace_back("Access-Control-Expose-Headers", "Retry-After, Idempotent-Replayed");
        r.headers.emplace_back("Vary", "Origin");
    }
    if (r.status == 429) metrics_.count_rate_limited();
    metrics_.count_request(route_name, r.status,
                           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return r;
}

Response Api::answer(const Request& request, std::string& route_name) {
    if (request.method == "OPTIONS" && !request.header("access-control-request-method").empty()) {
        route_name = "(preflight)";
        const std::string_view origin = request.header("origin");
        const auto& allowed = context_.settings.origins;
        if (std::find(allowed.begin(), allowed.end(), origin) == allowed.end())
            return error_reply(403, "origin_refused", "this origin may not call the server");
        Response r;
        r.status = 204;
        r.content_type = "text/plain";
        r.headers = {{"Access-Control-Allow-Methods", "GET, POST, PUT, OPTIONS"},
                     {"Access-Control-Allow-Headers", "Authorization, Content-Type, Idempotency-Key"},
                     {"Access-Control-Max-Age", "600"}};
        return r;
    }
    if (const int wait = per_address_.take(client_address(request))) return too_many(wait);

    Router::Match m = router_.match(request.method, request.path);
    if (!m.route) {
        if (site_ && request.method == "GET" && request.path.rfind("/v1/", 0) != 0) {
            route_name = "(site)";
            return site_->serve(request);
        }
        if (m.path_known) return error_reply(405, "method_not_allowed", request.method + " is not served here");
        return error_reply(404, "not_found", "no such resource");
    }
    const Route& route = *m.route;
    route_name = route.pattern;
    Call call{request, context_, std::move(m.params), 0, nlohmann::json::object()};
    if (route.needs_token) {
        if (auto refused = authorize(request, call)) return *refused;
        if (const int wait = per_token_.take(std::to_string(call.player))) return too_many(wait);
    }
    if (route.takes_json && !request.body.empty()) {
        std::string why;
        auto body = parse_json(request.body, why);
        if (!body) return error_reply(400, "bad_json", "the body is " + why);
        if (!body->is_object()) return error_reply(400, "bad_json", "the body is not a JSON object");
        call.body = std::move(*body);
    }

    const std::string_view key = request.header("idempotency-key");
    if (request.method != "POST" || key.empty()) return route.handler(call);
    if (!key_shaped(key))
        return error_reply(400, "bad_idempotency_key", "an Idempotency-Key is 1 to 255 printable ASCII characters");
    return answer_once(route, call, key);
}

Response Api::answer_once(const Route& route, Call& call, std::string_view key) {
    // The key is the client's secret: the answer is kept sealed under it, so the store
    // never holds a token in the clear, and only a client that knows the key reads it.
    const std::string scope = route.pattern + "\n" + std::to_string(call.player) + "\n" + std::string(key);
    const std::string stored_key = sha256("kept answer\n" + scope);
    const std::string body_digest = sha256(call.request.body);
    Store& store = context_.store;
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(context_.clock().time_since_epoch()).count();
    if (auto kept = store.claim_key(stored_key, now, now - kKeptAnswerSeconds, now - kAbandonedSeconds)) {
        if (kept->status == 0)
            return error_reply(409, "in_progress", "a request with this Idempotency-Key is still being answered");
        if (auto sealed = open_sealed(scope, kept->body); sealed && sealed->size() >= kDigestBytes) {
            // A key sent again with another body is a client's mistake, not a retry.
            if (sealed->compare(0, kDigestBytes, body_digest) != 0)
                return error_reply(422, "key_reused", "this Idempotency-Key came with another body");
            Response r;
            r.status = kept->status;
            r.body = sealed->substr(kDigestBytes);
            r.headers.emplace_back("Idempotent-Replayed", "true");
            return r;
        }
        store.release_key(stored_key);
        return error_reply(409, "in_progress", "the answer kept for this Idempotency-Key is unreadable; try again");
    }
    // Whatever goes wrong from here, the key is given up, so that a retry runs afresh
    // (and should even that fail, the claim is taken over once abandoned).
    const auto give_up = [&] {
        try {
            store.release_key(stored_key);
        } catch (const StoreUnavailable&) {
        }
    };
    Response r;
    try {
        r = route.handler(call);
        // An answer of the server's own failure is not kept: the retry is what it is for.
        if (r.status >= 500)
            give_up();
        else
            store.keep_answer(stored_key, {r.status, seal(scope, body_digest + r.body)});
    } catch (...) {
        give_up();
        throw;
    }
    return r;
}

void Api::log_store_error(std::string line) {
    // One line, at most one a second: an outage of the store must not flood the log.
    for (char& c : line)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    std::lock_guard lock(log_mu_);
    const auto now = std::chrono::steady_clock::now();
    if (now - last_log_ < std::chrono::seconds(1)) {
        ++unlogged_;
        return;
    }
    last_log_ = now;
    if (unlogged_)
        line += " (and " + std::to_string(unlogged_) + " more store errors since the last line)";
    unlogged_ = 0;
    std::fprintf(stderr, "stackwell-server: %s\n", line.c_str());
}

std::string Api::client_address(const Request& request) const {
    // Behind a load balancer every peer is the balancer: the client is the address it
    // appended last to X-Forwarded-For. Only a balancer named in the settings is believed;
    // anyone else could write the header.
    const auto& proxies = context_.settings.proxies;
    const std::string_view forwarded = request.header("x-forwarded-for");
    if (forwarded.empty() || std::find(proxies.begin(), proxies.end(), request.peer) == proxies.end())
        return request.peer;
    std::string_view last = forwarded.substr(forwarded.rfind(',') + 1);
    while (!last.empty() && last.front() == ' ') last.remove_prefix(1);
    while (!last.empty() && last.back() == ' ') last.remove_suffix(1);
    return last.empty() ? request.peer : std::string(last);
}

std::optional<Response> Api::authorize(const Request& request, Call& call) {
    const std::string_view header = request.header("authorization");
    if (header.empty())
        return error_reply(401, "missing_token", "this request needs an Authorization: Bearer token");
    if (!iequals_prefix(header, "bearer ") || !token_shaped(header.substr(7)))
        return error_reply(401, "bad_token", "the token is not one this server gave out");
    const std::string hash = sha256(header.substr(7));
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(tokens_mu_);
        if (const auto it = known_tokens_.find(hash); it != known_tokens_.end() && now - it->second.since < kKnownTokenTime) {
            call.player = it->second.player;
            return std::nullopt;
        }
    }
    const auto found = context_.store.find_player(hash);
    if (!found || !same_secret(found->token_hash, hash))
        return error_reply(401, "bad_token", "the token is not one this server gave out");
    call.player = found->id;
    std::lock_guard lock(tokens_mu_);
    if (known_tokens_.size() >= kKnownTokens) known_tokens_.clear();
    known_tokens_.insert_or_assign(hash, KnownToken{found->id, now});
    return std::nullopt;
}
