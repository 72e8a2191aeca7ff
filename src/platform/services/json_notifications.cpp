/*
 * Keeps the scheduled notifications in a JSON file and holds no list of its own between calls:
 * scheduling and cancelling each read the file, change the list and write all of it back. read()
 * also notes whether everything the file said was understood, and write() goes by that to back the
 * file up before replacing it. Push events take a separate path, in memory only: they wait in a
 * queue until the game listens, and poll() then posts them to the runtime.
 */
#include "platform/services/json_notifications.hpp"

#include <algorithm>
#include <ctime>
#include <limits>

#include "platform/json_text.hpp"
#include "platform/runtime.hpp"

namespace {

// Ids are handed out one after another; past this (never reached by counting) they start
// again from 1.
constexpr std::int64_t kLastId = std::numeric_limits<std::int64_t>::max() / 2;

// A scheduled notification as the file holds it, or nothing for an entry that is not one.
std::optional<ScheduledNotification> entry_of(const nlohmann::json& n) {
    // The types are checked before anything is converted, so the conversions below do not throw.
    // An entry with a quoted or fractional fire_at is turned down whole, not repaired.
    if (!n.is_object()) return std::nullopt;
    auto number = [&](const char* key) { return n.contains(key) && n[key].is_number_integer(); };
    auto text = [&](const char* key) { return n.contains(key) && n[key].is_string(); };
    if (!number("id") || !number("fire_at") || !text("title") || !text("text") || !text("data")) return std::nullopt;
    return ScheduledNotification{n["id"].get<std::int64_t>(), n["title"], n["text"], n["data"],
                                 n["fire_at"].get<std::int64_t>()};
}

}  // namespace

JsonFileNotifications::JsonFileNotifications(const std::filesystem::path& file, Log& log)
    : name_(file.filename().string()), log_(log), files_(file.parent_path(), log) {}

JsonFileNotifications::Contents JsonFileNotifications::read() {
    Contents c;
    const std::optional<std::string> text = files_.read_text(name_);
    if (!text) return c;  // missing, or a file that cannot be read (and is never written)
    std::string why;
    const std::optional<nlohmann::json> j = parse_json(*text, why);
    if (!j || !j->is_object() || !j->contains("scheduled") || !(*j)["scheduled"].is_array()) {
        tell("notifications: " + name_ + " is not read (" + (j ? "not a list of notifications" : why) +
             "); starting afresh");
        // Carried along with the contents, so that write() backs up the old file before the fresh
        // list replaces it.
        c.whole = false;
        return c;
    }
    // Without a usable next_id the count starts at 1 and is raised past the ids in use further
    // down.
    const auto next = j->find("next_id");
    if (next != j->end() && next->is_number_integer()) c.next_id = std::max<std::int64_t>(1, next->get<std::int64_t>());
    else c.whole = false;
    int dropped = 0;
    for (const nlohmann::json& n : (*j)["scheduled"]) {
        std::optional<ScheduledNotification> s = entry_of(n);
        if (!s) {
            ++dropped;
            continue;
        }
        c.scheduled.push_back(std::move(*s));
    }
    if (dropped > 0) {
        tell("notifications: " + std::to_string(dropped) + " entries of " + name_ + " are not notifications; dropped");
        c.whole = false;
    }
    // The next id has to lie above those in use, or cancel() would remove two notifications at
    // once. With next_id 3 and entries 2 and 7 it becomes 8. The limit is tested before 1 is
    // added, so the sum cannot overflow.
    bool ran_out = c.next_id > kLastId;
    for (const ScheduledNotification& s : c.scheduled) {
        ran_out = ran_out || s.id >= kLastId;
        if (!ran_out) c.next_id = std::max(c.next_id, s.id + 1);
    }
    if (ran_out) {
        tell("notifications: the ids in " + name_ + " ran out; they are given again from 1");
        c.next_id = 1;
        // The entries keep the file's order, so reading the same file again before it is rewritten
        // gives the same new ids. Three entries get 1, 2 and 3, and next_id ends at 4.
        for (ScheduledNotification& s : c.scheduled) s.id = c.next_id++;
    }
    return c;
}

void JsonFileNotifications::tell(const std::string& line) {
    if (told_.insert(line).second) log_.write(line);
}

void JsonFileNotifications::write(const Contents& c) {
    nlohmann::json list = nlohmann::json::array();
    for (const ScheduledNotification& n : c.scheduled)
        list.push_back({{"id", n.id}, {"title", n.title}, {"text", n.text}, {"data", n.data}, {"fire_at", n.fire_at}});
    const nlohmann::json j = {{"next_id", c.next_id}, {"scheduled", list}};
    if (!c.whole) {
        const std::optional<std::string> kept = files_.back_up(name_);
        if (!kept) return;  // the file stays as it is; the storage said why
        if (!kept->empty()) tell("notifications: " + name_ + " is kept as " + *kept + " before it is rewritten");
    }
    // With the replace handler a broken UTF-8 byte in a text becomes a replacement character; by
    // default dump() would throw.
    files_.write_text(name_, j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

std::vector<ScheduledNotification> JsonFileNotifications::scheduled() { return read().scheduled; }

void JsonFileNotifications::cancel(std::int64_t id) {
    Contents c = read();
    // An id that is not in the list removes nothing, and the list is still written back.
    std::erase_if(c.scheduled, [id](const ScheduledNotification& n) { return n.id == id; });
    write(c);
}

void JsonFileNotifications::schedule(std::int64_t seconds_from_now, std::string_view title, std::string_view text,
                                     std::string_view data) {
    Contents c = read();
    // The moment is stored as absolute time, so the time between runs counts too: 60 seconds asked
    // for at time 1000 is kept as 1060.
    c.scheduled.push_back({c.next_id++, std::string(title), std::string(text), std::string(data),
                           static_cast<std::int64_t>(std::time(nullptr)) + seconds_from_now});
    write(c);
}

void JsonFileNotifications::poll(Runtime& runtime) {
    // Events stay queued, in the order they came, until listen() has been called.
    if (!listening_ || held_.empty()) return;
    for (nlohmann::json& event : held_) runtime.post_event("push", std::move(event));
    held_.clear();
}
