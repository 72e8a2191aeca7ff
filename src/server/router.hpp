// The route table: each route is a method, a pattern ("/v1/boards/{board}/top"), what
// the request must bring (a token, a JSON body), and a handler, a small function from
// the checked request to its answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/boards.hpp"
#include "server/http.hpp"
#include "server/settings.hpp"
#include "server/store.hpp"

inline constexpr std::size_t kBodyCap = 64 * 1024;

// What a handler works with.
struct Context {
    Store& store;
    Clock clock;
    const Settings& settings;
    // Tells this instance's token cache that the player's token changed (an account moved
    // to another device), so that the old one is refused at once.
    std::function<void(std::int64_t player)> token_changed;
};

// A request that passed its route's checks.
struct Call {
    const Request& request;
    Context& context;
    std::map<std::string, std::string> params;  // the pattern's {names}, as sent
    std::int64_t player = 0;                    // the token's player, on routes that need one
    nlohmann::json body;                        // the JSON object sent, on routes that take one
};

struct Route {
    std::string method;
    std::string pattern;
    bool needs_token = false;
    bool takes_json = false;  // an empty body reads as {}
    std::size_t body_cap = kBodyCap;
    std::function<Response(Call&)> handler;
};

// The one shape of every refusal: {"error": CODE, "message": TEXT}.
Response error_reply(int status, std::string_view code, std::string_view message);
Response json_reply(int status, const nlohmann::json& value);

class Router {
public:
    void add(Route route);

    struct Match {
        const Route* route = nullptr;  // none: see path_known
        bool path_known = false;       // some route has the path, under another method
        std::map<std::string, std::string> params;
    };
    Match match(std::string_view method, std::string_view path) const;

    // The largest body the route for this request takes (the default cap when none).
    std::size_t body_cap(std::string_view method, std::string_view path) const;

private:
    std::vector<Route> routes_;
};
