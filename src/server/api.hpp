// The server's answer to every request: CORS and its preflight, the rate limits, the
// route, the token, the JSON body, a retried post's kept answer, and the metrics, in that
// order, around the route's own handler. More routes are added with routes().add().
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/metrics.hpp"
#include "server/rate_limit.hpp"
#include "server/router.hpp"
#include "server/site.hpp"

class Api {
public:
    // `clock` gives the time the boards' days and the achievements' times are counted in.
    Api(Store& store, const Settings& settings, Clock clock);

    Response handle(const Request& request);
    std::size_t body_cap(std::string_view method, std::string_view path) const {
        return router_.body_cap(method, path);
    }

    Router& routes() { return router_; }
    Metrics& metrics() { return metrics_; }

private:
    Response answer(const Request& request, std::string& route_name);
    // The route's answer, or the one kept for the request's Idempotency-Key.
    Response answer_once(const Route& route, Call& call, std::string_view key);
    // Where the request comes from, for its per-address limit.
    std::string client_address(const Request& request) const;
    // The player of the request's bearer token, or a refusal.
    std::optional<Response> authorize(const Request& request, Call& call);

    void log_store_error(std::string line);

    Context context_;
    Router router_;
    Metrics metrics_;
    RateLimiter per_address_, per_token_;
    std::unique_ptr<Site> site_;
    std::mutex tokens_mu_;
    struct KnownToken {
        std::int64_t player = 0;
        std::chrono::steady_clock::time_point since;
    };
    std::unordered_map<std::string, KnownToken> known_tokens_;  // by the token's hash
    std::mutex log_mu_;
    std::chrono::steady_clock::time_point last_log_{};
    long unlogged_ = 0;
};

// The routes of players, names and achievements; of the boards and their scores.
void add_player_routes(Router& router);
void add_board_routes(Router& router);
// Backups and the codes that move an account to another device (move_routes.cpp).
void add_move_routes(Router& router);
// Tickets, verified games, the daily deal and the replays (game_routes.cpp).
void add_game_routes(Router& router, Context& context);
