/*
 * Finds the handler for a request by comparing its path, segment by segment, with each route in
 * the order added; the first that fits with the right method wins. match() also notes a path that
 * fits only under other methods, and body_cap() builds on it. Replies are made here as JSON text.
 */
#include "server/router.hpp"

namespace {

// "/v1/boards/" gives v1, boards and an empty segment, so a trailing slash matters. The views
// point into `path`.
std::vector<std::string_view> segments(std::string_view path) {
    std::vector<std::string_view> out;
    std::size_t start = 1;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        out.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return out;
}

bool fits(std::string_view pattern, std::string_view path, std::map<std::string, std::string>& params) {
    if (path.empty() || path.front() != '/') return false;
    const auto want = segments(pattern), got = segments(path);
    if (want.size() != got.size()) return false;
    // Clears what an earlier pattern left behind.
    params.clear();
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (want[i].size() > 2 && want[i].front() == '{' && want[i].back() == '}') {
            if (got[i].empty()) return false;
            params.emplace(std::string(want[i].substr(1, want[i].size() - 2)), std::string(got[i]));
        } else if (want[i] != got[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

Response error_reply(int status, std::string_view code, std::string_view message) {
    return json_reply(status, {{"error", code}, {"message", message}});
}

Response json_reply(int status, const nlohmann::json& value) {
    Response r;
    r.status = status;
    // Bytes that are not UTF-8 become the replacement character; dump would throw on them
    // otherwise.
    r.body = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return r;
}

void Router::add(Route route) { routes_.push_back(std::move(route)); }

Router::Match Router::match(std::string_view method, std::string_view path) const {
    Match m;
    std::map<std::string, std::string> params;
    for (const Route& r : routes_) {
        if (!fits(r.pattern, path, params)) continue;
        m.path_known = true;
        if (r.method == method) {
            // Points into routes_, which add() may move: add every route before matching.
            m.route = &r;
            m.params = std::move(params);
            return m;
        }
    }
    return m;
}

std::size_t Router::body_cap(std::string_view method, std::string_view path) const {
    const Match m = match(method, path);
    return m.route ? m.route->body_cap : kBodyCap;
}
