// The reminder that invites an idle player back, and remote push notifications: the
// device's registration id goes to the maker's endpoint, and a notification that carries
// a link opens it when it launched the game (it arrives while the game is starting).
#pragma once

#include <optional>
#include <string>

#include "platform/object.hpp"

namespace push {
inline constexpr const char* kReminderTitle = "Stackwell misses you";
inline constexpr const char* kReminderText = "Come back and match some numbers!";
inline constexpr const char* kReminderData = "daily_reward";
inline constexpr long long kReminderDelaySeconds = 3LL * 24 * 60 * 60;
inline constexpr const char* kRegistrationPath = "/php/sendRegId.php";

// The registration request for `reg_id`, percent-encoded in the query.
std::string registration_url(std::string_view reg_id);
// The link a notification's "url" names ("example.com/news", without its scheme), as the
// http:// URL to open; nothing unless it is a host (with an optional port) followed by
// an optional path, query or fragment of plain URL characters.
std::optional<std::string> notification_link(std::string_view url);
}  // namespace push

// Keeps one reminder pending, three days after the latest start of the game.
class ReminderScheduler : public Object {
public:
    std::string_view kind() const override { return "ReminderScheduler"; }
    void on_create() override;
    void on_event(std::string_view source, const nlohmann::json& data) override;
};

// Sends the registration id on, and logs remote notifications; a notification that
// arrives during start-up (the one that launched the game) opens its link.
class PushHandler : public Object {
public:
    std::string_view kind() const override { return "PushHandler"; }
    void on_create() override;
    void on_event(std::string_view source, const nlohmann::json& data) override;

private:
    void notification(const nlohmann::json& event);
};
