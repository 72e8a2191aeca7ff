/*
 * Keeps what the game asks of sound, game services and sharing as JSON entries instead of carrying
 * it out. take() hands over what has gathered and leaves empty lists behind, while deliver() sets
 * the share state from a script.
 */
#include "platform/headless/headless_platform.hpp"

#include <utility>

// Each list is there from the start, so a reader finds an empty array where nothing was recorded.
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

void RecordingShareSheet::share(std::string_view text) {
    nlohmann::json entry = {{"text", text}};
    // A popover belongs to one share: it is moved into the entry and left null, so the next share
    // has none unless it is set again.
    if (!popover_.is_null()) entry["popover"] = std::exchange(popover_, nullptr);
    record_.add("share", std::move(entry));
    // The result of an earlier share must not count for this one.
    finished_ = completed_ = false;
}

std::string RecordingShareSheet::channel_name(int channel) const {
    return channel == channel_ && !name_.empty() ? name_ : "channel " + std::to_string(channel);
}

void RecordingShareSheet::deliver(const nlohmann::json& state) {
    // A missing key or a value of another type leaves the flag as it was; a number counts as true
    // unless it is zero.
    auto flag = [&](const char* key, bool& into) {
        if (!state.contains(key)) return;
        const nlohmann::json& v = state[key];
        if (v.is_boolean()) into = v.get<bool>();
        if (v.is_number()) into = v.get<double>() != 0;
    };
    flag("finished", finished_);
    flag("completed", completed_);
    if (state.contains("channel") && state["channel"].is_number()) channel_ = state["channel"].get<int>();
    if (state.contains("name") && state["name"].is_string()) name_ = state["name"].get<std::string>();
}
