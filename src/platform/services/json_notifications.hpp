// The local notifications provider: the scheduled notifications are kept in a JSON file
// in the data folder, so a reminder scheduled in one run is still pending in the next.
// The file is kept as the saves are (FileStorage): only a regular file is read, a file that
// cannot be read is left alone for the run, a write through a link lands in its target,
// and a file that cannot be read whole is kept as "notifications.json.bak" before it is
// replaced. A push event handed over before the game listens (the command line's --push,
// as a notification that launched the game) is held and delivered once it does.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/file_storage.hpp"
#include "platform/log.hpp"
#include "platform/services.hpp"

inline constexpr const char* kNotificationsFile = "notifications.json";

class JsonFileNotifications : public Notifications, public Polled {
public:
    JsonFileNotifications(const std::filesystem::path& file, Log& log);

    // A file that is missing or cannot be read as ours holds no notifications. Ids that
    // have run out (next to the end of int64) are given again from 1, with a log line.
    std::vector<ScheduledNotification> scheduled() override;
    void cancel(std::int64_t id) override;
    void schedule(std::int64_t seconds_from_now, std::string_view title, std::string_view text,
                  std::string_view data) override;
    void listen() override { listening_ = true; }

    // Holds a push event until the game listens.
    void deliver(nlohmann::json event) { held_.push_back(std::move(event)); }
    void poll(Runtime& runtime) override;

private:
    struct Contents {
        std::int64_t next_id = 1;
        std::vector<ScheduledNotification> scheduled;
        bool whole = true;  // everything the file said is here
    };
    Contents read();
    void write(const Contents& contents);
    // Logs `line` once a run: the file is read again at every call until it is rewritten.
    void tell(const std::string& line);

    std::string name_;
    Log& log_;
    FileStorage files_;
    std::set<std::string> told_;
    bool listening_ = false;
    std::vector<nlohmann::json> held_;
};
