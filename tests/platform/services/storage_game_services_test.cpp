// The achievements of a device without a services database (the page): kept in its
// storage with the day first earned, told once, and posted to the server once.
#include <gtest/gtest.h>

#include "platform/log.hpp"
#include "platform/memory_storage.hpp"
#include "platform/services/curl_http.hpp"
#include "platform/services/online_game_services.hpp"
#include "platform/services/storage_game_services.hpp"

namespace {

TEST(StorageGameServices, AnAchievementIsKeptWithItsFirstDayAndToldOnce) {
    MemoryStorage storage;
    std::string day = "2027-01-02";
    std::vector<std::string> told;
    {
        StorageGameServices services(storage, [&] { return day; });
        services.on_earned([&](std::string_view id) { told.emplace_back(id); });
        services.post_achievement("coin-star", 50);   // progress only
        services.post_achievement("coin-star", 100);  // earned
        day = "2027-01-03";
        services.post_achievement("coin-star", 100);  // posted again on every star
        services.post_achievement("bad=id", 100);     // not a name the file can keep
        EXPECT_EQ(told, std::vector<std::string>{"coin-star"});
    }
    // The next start (a reload of the page) still knows it, with the day it was earned.
    StorageGameServices again(storage, [&] { return day; });
    again.on_earned([&](std::string_view id) { told.emplace_back(id); });
    again.post_achievement("coin-star", 100);
    const std::vector<EarnedAchievement> earned = again.earned_achievements();
    ASSERT_EQ(earned.size(), 1u);
    EXPECT_EQ(earned[0].id, "coin-star");
    EXPECT_EQ(earned[0].day, "2027-01-02");
    EXPECT_EQ(told.size(), 1u);
}

TEST(StorageGameServices, TheServerIsToldOfAnAchievementOnceHoweverOftenItIsPosted) {
    MemoryStorage storage;
    Log log;
    CurlHttp http{log, 1};
    StorageGameServices kept(storage);
    // Nothing listens there: every post waits in the outbox.
    OnlineGameServices online("http://127.0.0.1:9", http, storage, kept, log, [] { return 0.0; });
    for (int star = 0; star < 5; ++star) online.post_achievement("coin-star", 100);
    EXPECT_EQ(online.queued(), 1u);
}

}  // namespace
