#include "platform/services/json_notifications.hpp"

#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/runtime.hpp"

namespace {

// Past this a file is not ours: no reminder list grows so long.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

std::string text_of(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::int64_t number_of(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

}  // namespace

JsonFileNotifications::Contents JsonFileNotifications::read() {
    Contents c;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return c;
    if (std::filesystem::file_size(file_, ec) > kMaxFileBytes || ec) {
        log_.write("notifications: " + file_.filename().string() + " is not ours; starting afresh");
        return c;
    }
    std::ifstream in(file_);
    const nlohmann::json j = nlohmann::json::parse(std::istreambuf_iterator<char>(in), {}, nullptr, false);
    if (!j.is_object() || !j.contains("scheduled") || !j["scheduled"].is_array()) {
        log_.write("notifications: cannot read " + file_.filename().string() + "; starting afresh");
        return c;
    }
    c.next_id = std::max<std::int64_t>(1, number_of(j, "next_id"));
    for (const nlohmann::json& n : j["scheduled"]) {
        if (!n.is_object()) continue;
        ScheduledNotification s{number_of(n, "id"), text_of(n, "title"), text_of(n, "text"), text_of(n, "data"),
                                number_of(n, "fire_at")};
        c.next_id = std::max(c.next_id, s.id + 1);
        c.scheduled.push_back(std::move(s));
    }
    return c;
}

void JsonFileNotifications::write(const Contents& c) {
    nlohmann::json list = nlohmann::json::array();
    for (const ScheduledNotification& n : c.scheduled)
        list.push_back({{"id", n.id}, {"title", n.title}, {"text", n.text}, {"data", n.data}, {"fire_at", n.fire_at}});
    const nlohmann::json j = {{"next_id", c.next_id}, {"scheduled", list}};
    // Written beside the file and renamed over it, so a crash leaves the old list or the new.
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::filesystem::path temp = file_;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        out.flush();
        if (!out) {
            log_.write("notifications: cannot write " + temp.string());
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::filesystem::rename(temp, file_, ec);
    if (ec) log_.write("notifications: cannot replace " + file_.string() + ": " + ec.message());
}

std::vector<ScheduledNotification> JsonFileNotifications::scheduled() { return read().scheduled; }

void JsonFileNotifications::cancel(std::int64_t id) {
    Contents c = read();
    std::erase_if(c.scheduled, [id](const ScheduledNotification& n) { return n.id == id; });
    write(c);
}

void JsonFileNotifications::schedule(std::int64_t seconds_from_now, std::string_view title, std::string_view text,
                                     std::string_view data) {
    Contents c = read();
    c.scheduled.push_back({c.next_id++, std::string(title), std::string(text), std::string(data),
                           static_cast<std::int64_t>(std::time(nullptr)) + seconds_from_now});
    write(c);
}

void JsonFileNotifications::poll(Runtime& runtime) {
    if (!listening_ || held_.empty()) return;
    for (nlohmann::json& event : held_) runtime.post_event("push", std::move(event));
    held_.clear();
}
