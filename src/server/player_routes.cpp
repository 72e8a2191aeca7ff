// Players, their names and their achievements.
#include <cmath>

#include "server/api.hpp"
#include "server/names.hpp"
#include "server/secrets.hpp"

namespace {

// Counted in bytes; the characters achievement_id lets through are single bytes, so it is also the
// count of characters.
constexpr std::size_t kMaxAchievementId = 64;

// The store is handed only the token's hash, so this reply is where the player gets the token
// itself; it can't be read back later.
Response create_player(Call& call) {
    const std::string token = new_token();
    const std::int64_t id = call.context.store.create_player(sha256(token));
    return json_reply(201, {{"id", id}, {"token", token}});
}

Response set_name(Call& call) {
    const auto it = call.body.find("name");
    // A body that isn't a JSON object ends up here too, since find gives end() for it.
    if (it == call.body.end() || !it->is_string())
        return error_reply(400, "bad_request", "the body wants {\"name\": TEXT}");
    const std::string name = it->get<std::string>();
    // 400 is for a body of the wrong shape, 422 for a proper text that breaks the naming rules.
    if (const std::string fault = name_fault(name); !fault.empty()) return error_reply(422, "bad_name", fault);
    call.context.store.set_name(call.player, name);
    return json_reply(200, {{"id", call.player}, {"name", name}});
}

Response list_achievements(Call& call) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& a : call.context.store.achievements(call.player))
        list.push_back({{"id", a.id}, {"percent", a.percent}, {"first_earned", a.first_earned}});
    return json_reply(200, {{"achievements", list}});
}

bool achievement_id(const std::string& id) {
    if (id.empty() || id.size() > kMaxAchievementId) return false;
    // Without the cast, a byte above 127 could reach isalnum as a negative number, which is
    // undefined behaviour.
    for (const char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

Response post_achievement(Call& call) {
    const auto id = call.body.find("id");
    const auto percent = call.body.find("percent");
    // The order matters: end() must not be dereferenced, and get<std::string> throws on another
    // type.
    if (id == call.body.end() || !id->is_string() || !achievement_id(id->get<std::string>()))
        return error_reply(400, "bad_request", "\"id\" wants 1 to 64 letters, digits, '_', '-' or '.'");
    // NaN would slip past both range comparisons, hence the separate isfinite; 0 and 100
    // themselves are accepted.
    if (percent == call.body.end() || !percent->is_number() || !std::isfinite(percent->get<double>()) ||
        percent->get<double>() < 0 || percent->get<double>() > 100)
        return error_reply(400, "bad_request", "\"percent\" wants a number from 0 to 100");
    call.context.store.post_achievement(call.player, id->get<std::string>(), percent->get<double>(),
                                        utc_time(call.context.clock()));
    // The reply is read back from the store, so it shows the kept percent, which may be higher
    // than the one just posted.
    return list_achievements(call);
}

}  // namespace

void add_player_routes(Router& router) {
    router.add({"POST", "/v1/players", false, true, kBodyCap, create_player});
    router.add({"PUT", "/v1/players/me/name", true, true, kBodyCap, set_name});
    router.add({"GET", "/v1/players/me/achievements", true, false, kBodyCap, list_achievements});
    router.add({"POST", "/v1/players/me/achievements", true, true, kBodyCap, post_achievement});
}
