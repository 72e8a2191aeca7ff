/*
 * Writes what the game asks of its services as JSON entries, one list for each kind, in a
 * ServiceRecord that the recorders share. A recorder that was given an inner client then passes
 * the call on to it. Sounds go to a list of RecordingAudio's own instead. Taking a record hands it
 * over and leaves an empty one behind, so each dump holds just what came since the last. The share
 * sheet also works the other way: deliver() sets the answers that the game reads from it.
 */
#include "platform/recorders.hpp"

#include <ctime>
#include <utility>

nlohmann::json ServiceRecord::empty() {
    nlohmann::json j = nlohmann::json::object();
    // The lists exist from the start so that a dump shows an unused service as [] and doesn't
    // leave it out. add() alone would create a list only at its first entry.
    for (const char* list : {"achievements", "leaderboard", "analytics", "ads", "notifications", "http", "share",
                             "browser", "views", "messages", "vibrations", "announcements"})
        j[list] = nlohmann::json::array();
    return j;
}

nlohmann::json ServiceRecord::take() { return std::exchange(lists, empty()); }

// The entry keeps the volume of this moment; a later set_master_volume() doesn't change it.
void RecordingAudio::play(std::string_view role) { played_.push_back({{"name", role}, {"volume", volume_}}); }

nlohmann::json RecordingAudio::take() { return std::exchange(played_, nlohmann::json::array()); }

void ScriptedGameServices::post_achievement(std::string_view id, double percent) {
    record_.add("achievements", {{"id", id}, {"percent", percent}});
    // While the services are unavailable the post is recorded but dropped for the store; nothing
    // is queued to send it later.
    if (store_ && is_available) store_->post_achievement(id, percent);
}

void ScriptedGameServices::post_score(std::string_view leaderboard, long long score) {
    record_.add("leaderboard", {{"id", leaderboard}, {"score", score}});
    if (store_ && is_available) store_->post_score(leaderboard, score);
}

void ScriptedGameServices::show_leaderboards() {
    record_.add("views", {{"view", "leaderboards"}});
    if (store_) store_->show_leaderboards();
}

void ScriptedGameServices::show_achievements() {
    record_.add("views", {{"view", "achievements"}});
    if (store_) store_->show_achievements();
}

void RecordingAnalytics::event(std::string_view category, std::string_view action) {
    record_.add("analytics", {{"category", category}, {"action", action}});
    if (inner_) inner_->event(category, action);
}

void RecordingAnalytics::screen_view(std::string_view name) {
    record_.add("analytics", {{"screen", name}});
    if (inner_) inner_->screen_view(name);
}

void RecordingVideoAds::start(std::string_view app_key, int option) {
    record_.add("ads", {{"network", "video"}, {"call", "start"}, {"key", app_key}, {"option", option}});
    if (inner_) inner_->start(app_key, option);
}

void RecordingVideoAds::fetch() {
    record_.add("ads", {{"network", "video"}, {"call", "fetch"}});
    if (inner_) inner_->fetch();
}

void RecordingVideoAds::show() {
    record_.add("ads", {{"network", "video"}, {"call", "show"}});
    if (inner_) inner_->show();
}

void RecordingInterstitial::set_frequency(int a, int b) {
    // The inner {a, b} becomes a JSON array, since its elements aren't pairs of key and value: 2
    // and 5 give "values": [2, 5].
    record_.add("ads", {{"network", "interstitial"}, {"call", "frequency"}, {"values", {a, b}}});
    if (inner_) inner_->set_frequency(a, b);
}

void RecordingInterstitial::init(std::string_view app_id, std::string_view client_key, int value) {
    record_.add("ads", {{"network", "interstitial"}, {"call", "init"}, {"app_id", app_id}, {"client_key", client_key},
                        {"value", value}});
    if (inner_) inner_->init(app_id, client_key, value);
}

void RecordingInterstitial::show() {
    record_.add("ads", {{"network", "interstitial"}, {"call", "show"}});
    if (inner_) inner_->show();
}

std::vector<ScheduledNotification> RecordingNotifications::scheduled() {
    return inner_ ? inner_->scheduled() : memory_;
}

void RecordingNotifications::cancel(std::int64_t id) {
    // This has to run before the cancel, because the entry shows the notification's data and that
    // can be looked up only while it is still scheduled. An id that isn't scheduled records
    // nothing.
    for (const ScheduledNotification& n : scheduled())
        if (n.id == id) record_.add("notifications", {{"call", "cancel"}, {"data", n.data}});
    if (inner_) {
        inner_->cancel(id);
    } else {
        std::erase_if(memory_, [id](const ScheduledNotification& n) { return n.id == id; });
    }
}

void RecordingNotifications::schedule(std::int64_t seconds_from_now, std::string_view title, std::string_view text,
                                      std::string_view data) {
    record_.add("notifications", {{"call", "schedule"}, {"title", title}, {"text", text}, {"data", data},
                                  {"seconds", seconds_from_now}});
    if (inner_) {
        inner_->schedule(seconds_from_now, title, text, data);
    } else {
        // The delay becomes an absolute time: 60 seconds asked for at clock time 1000 are kept as
        // 1060. Ids count up from 1 and aren't used again after a cancel.
        memory_.push_back({next_id_++, std::string(title), std::string(text), std::string(data),
                           static_cast<std::int64_t>(std::time(nullptr)) + seconds_from_now});
    }
}

void RecordingShareSheet::share(std::string_view text) {
    nlohmann::json entry = {{"text", text}};
    // A popover region serves one share: the exchange sets it back to null, so the next share has
    // none unless set_popover() is called again.
    if (!popover_.is_null()) entry["popover"] = std::exchange(popover_, nullptr);
    record_.add("share", std::move(entry));
    // Both flags stay false until deliver() answers the new share; the channel and its name keep
    // their last values.
    finished_ = completed_ = false;
}

std::string RecordingShareSheet::channel_name(int channel) const {
    // The scripted name belongs to the current channel only. With channel_ 3 and name_ "Mail", 3
    // gives "Mail" and 4 gives "channel 4".
    return channel == channel_ && !name_.empty() ? name_ : "channel " + std::to_string(channel);
}

void RecordingShareSheet::deliver(const nlohmann::json& state) {
    // A flag may come as a boolean or a number, where 0 is false and the rest true. A value of
    // another type, such as the string "1", leaves it unchanged.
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
