#include "platform/services/storage_game_services.hpp"

#include <ctime>

#include "platform/utc.hpp"

namespace {

constexpr const char* kEarned = "earned";

std::string utc_today() { return utc_day(std::time(nullptr)); }

}  // namespace

StorageGameServices::StorageGameServices(Storage& storage, std::function<std::string()> today)
    : storage_(storage), today_(today ? std::move(today) : utc_today), earned_(storage.read(kAchievementsFile)) {}

void StorageGameServices::post_achievement(std::string_view id, double percent) {
    // Posted again and again once earned (each coin star, each visit to the shop): only
    // the first earning is kept and told.
    if (percent < 100 || id.empty() || id.find_first_of("=\r\n") != std::string_view::npos) return;
    if (earned_.has(kEarned, id)) return;
    earned_.set_string(kEarned, id, today_());
    // Earned in this run even when the storage refuses it: the storage tells the player
    // of a failed save, and the next earning writes the file again.
    storage_.write(kAchievementsFile, earned_);
    if (earned_hook_) earned_hook_(id);
}

std::vector<EarnedAchievement> StorageGameServices::earned_achievements() const {
    std::vector<EarnedAchievement> out;
    for (const std::string& id : earned_.keys(kEarned)) out.push_back({id, earned_.get_string(kEarned, id, "")});
    return out;
}
