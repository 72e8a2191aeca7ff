#include "platform/headless/headless_platform.hpp"

#include <utility>

nlohmann::json ServiceRecord::empty() {
    nlohmann::json j = nlohmann::json::object();
    for (const char* list : {"achievements", "leaderboard", "analytics", "ads", "notifications", "http", "share",
                             "browser", "views", "messages"})
        j[list] = nlohmann::json::array();
    return j;
}

nlohmann::json ServiceRecord::take() { return std::exchange(lists, empty()); }

void RecordingAudio::play(std::string_view role) { played_.push_back({{"name", role}, {"volume", volume_}}); }

nlohmann::json RecordingAudio::take() { return std::exchange(played_, nlohmann::json::array()); }

void ScriptedGameServices::post_achievement(std::string_view id, double percent) {
    record_.add("achievements", {{"id", id}, {"percent", percent}});
}

void ScriptedGameServices::post_score(std::string_view leaderboard, long long score) {
    record_.add("leaderboard", {{"id", leaderboard}, {"score", score}});
}
