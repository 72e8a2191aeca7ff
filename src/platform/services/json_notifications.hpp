// The local notifications provider: the scheduled notifications are kept in a JSON file
// in the data folder, so a reminder scheduled in one run is still pending in the next.
// A push event handed over before the game listens (the command line's --push, as a
// notification that launched the game) is held and delivered once it does.
#pragma once

#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log.hpp"
#include "platform/services.hpp"

inline constexpr const char* kNotificationsFile = "notifications.json";

class JsonFileNotifications : public Notifications, public Polled {
public:
    JsonFileNotifications(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {}

    // A file that is missing or cannot be read as ours holds no notifications.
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
    };
    Contents read();
    void write(const Contents& contents);

    std::filesystem::path file_;
    Log& log_;
    bool listening_ = false;
    std::vector<nlohmann::json> held_;
};
