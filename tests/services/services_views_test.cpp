// The game's views of the services, over a real run: the leaderboards with their tabs,
// the top and the player's rows, scrolling to the hundredth, by keys and touch; offline,
// the own best and one line; and the notice of an achievement, which takes no press.
#include <gtest/gtest.h>

#include <algorithm>

#include "build_settings.hpp"
#include "core/board.hpp"
#include "core/board_builder.hpp"
#include "platform/services.hpp"
#include "services/services_buttons.hpp"
#include "services/services_views.hpp"
#include "support/services_fixture.hpp"

namespace {

// A server's board of a hundred players, the player 57th, as the online provider reads it.
class HundredBoard : public GameServices {
public:
    void sign_in() override {}
    bool signed_in() const override { return true; }
    bool available() const override { return true; }
    void post_achievement(std::string_view, double) override {}
    void post_score(std::string_view, long long) override {}
    void show_leaderboards() override {}
    void show_achievements() override {}
    bool keeps_views() const override { return true; }
    std::vector<int> kept;  // the ranks whose game the server kept, to watch
    BoardRows board_rows(std::string_view board) const override {
        BoardRows rows;
        rows.online = true;
        if (board != "timer") return rows;
        for (int r = 1; r <= 100; ++r)
            rows.top.push_back({r, "Player " + std::to_string(r), 100000 - r * 10, "2027-01-02", r == 57,
                                std::find(kept.begin(), kept.end(), r) != kept.end() ? std::to_string(r) : ""});
        for (int r = 55; r <= 59; ++r) rows.around.push_back(rows.top[r - 1]);
        return rows;
    }
};

class ServicesViews : public ServicesFixture {
protected:
    nlohmann::json view(const std::string& kind) {
        const nlohmann::json overlays = runner->dump()["overlays"];
        for (const auto& o : overlays)
            if (o["kind"] == kind) return o;
        return nullptr;
    }
    std::vector<long long> ranks(const nlohmann::json& v) {
        std::vector<long long> out;
        for (const auto& r : v["rows"]) out.push_back(r["rank"]);
        return out;
    }
    void key(const std::string& name) {
        rt().input(KeyPressed{name});
        frames(1);
    }
};

TEST_F(ServicesViews, TheLeaderboardsShowTheTopAndTheOwnRowsAndScrollToTheHundredth) {
    start_on("OptionsScreen", true);
    HundredBoard board;
    runner->game_services().set_store(&board);
    frames(2);
    open_services_view(rt(), ServicesView::leaderboards, SignInFirst::never);
    frames(1);
    EXPECT_EQ(view("LeaderboardsView")["tab"], "Classic");
    key("Right");
    nlohmann::json v = view("LeaderboardsView");
    ASSERT_EQ(v["tab"], "Timer");
    EXPECT_TRUE(v["online"]);
    // The top ten, then the player's row among the rows around it.
    EXPECT_EQ(ranks(v), (std::vector<long long>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 56, 57, 58}));
    EXPECT_TRUE(v["rows"][11]["mine"]);
    EXPECT_FALSE(v["rows"][10]["mine"]);

    for (int k = 0; k < 120; ++k) rt().input(KeyPressed{"Down"});
    frames(1);
    v = view("LeaderboardsView");
    const std::vector<long long> end = ranks(v);
    ASSERT_FALSE(end.empty());
    EXPECT_EQ(end.back(), 100) << "scrolled to the hundredth";
    // A finger drags the list back to the top.
    rt().input(TouchBegan{{320, 300}});
    for (int y = 300; y <= 1000; y += 50) rt().input(TouchMoved{{320, static_cast<double>(y)}});
    rt().input(TouchEnded{{320, 1000}});
    frames(1);
    v = view("LeaderboardsView");
    EXPECT_LT(v["scroll"].get<int>(), 80) << "dragged down, the list goes back";

    // A tap on the Daily tab, then the Close button; the screen below stood still.
    rt().input(TouchBegan{{144, 188}});
    rt().input(TouchEnded{{144, 188}});
    frames(1);
    EXPECT_EQ(view("LeaderboardsView")["tab"], "Daily");
    const nlohmann::json close = view("LeaderboardsView")["close"];
    tap((close[0].get<double>() + close[2].get<double>()) / 2, (close[1].get<double>() + close[3].get<double>()) / 2);
    frames(1);
    EXPECT_TRUE(view("LeaderboardsView").is_null());
    EXPECT_EQ(screen().kind(), "OptionsScreen");
    runner->game_services().set_store(runner->game_services_store());
}

// A row whose game the server kept offers Watch: Up and Down walk those rows (the list
// scrolling on to the next), Return opens the Watch screen on it over the options, kept
// as they were, and back from it leads to the options and on to the game.
TEST_F(ServicesViews, ARowWithAKeptGameOffersWatchAndTheWayBackLeadsWhereItCameFrom) {
    start_on("GameScreen", true);
    HundredBoard board;
    board.kept = {2, 12};
    runner->game_services().set_store(&board);
    frames(120);
    key("Escape");  // the game's options, the game kept beneath
    frames(2);
    ASSERT_EQ(screen().kind(), "OptionsScreen");
    open_services_view(rt(), ServicesView::leaderboards, SignInFirst::never);
    frames(1);
    key("Right");
    nlohmann::json v = view("LeaderboardsView");
    EXPECT_TRUE(v["rows"][1].contains("watch"));
    EXPECT_FALSE(v["rows"][0].contains("watch"));
    key("Down");
    EXPECT_EQ(view("LeaderboardsView")["watch_focus"], "2");
    key("Down");  // rank 12 is below the first ten: the list moves on to it
    v = view("LeaderboardsView");
    EXPECT_EQ(v["watch_focus"], "12");
    EXPECT_EQ(v["scroll"], 1);
    key("Up");
    EXPECT_EQ(view("LeaderboardsView")["watch_focus"], "2");
    key("Down");
    key("Return");
    frames(2);
    ASSERT_EQ(screen().kind(), "WatchScreen");
    EXPECT_EQ(st().watch_id, "12");
    EXPECT_EQ(rt().kept_kinds(), (std::vector<std::string>{"GameScreen", "OptionsScreen"}));
    EXPECT_TRUE(view("LeaderboardsView").is_null());
    key("Escape");
    frames(1);
    EXPECT_EQ(screen().kind(), "OptionsScreen");
    key("Escape");
    frames(1);
    EXPECT_EQ(screen().kind(), "GameScreen") << "the game kept under the options comes back";
    runner->game_services().set_store(runner->game_services_store());
}

// Without a kept game in the list, Up and Down scroll it a row at a time, as before.
TEST_F(ServicesViews, WithoutAKeptGameUpAndDownScrollARowAtATime) {
    start_on("OptionsScreen", true);
    HundredBoard board;
    runner->game_services().set_store(&board);
    frames(2);
    open_services_view(rt(), ServicesView::leaderboards, SignInFirst::never);
    frames(1);
    key("Right");
    key("Down");
    EXPECT_EQ(view("LeaderboardsView")["scroll"], 1);
    runner->game_services().set_store(runner->game_services_store());
}

TEST_F(ServicesViews, OfflineTheViewShowsTheOwnBestAndSaysSo) {
    start_on("OptionsScreen", true);
    st().bestscore2 = 9368;
    open_services_view(rt(), ServicesView::leaderboards, SignInFirst::never);
    frames(1);
    key("Tab");
    const nlohmann::json v = view("LeaderboardsView");
    EXPECT_EQ(v["tab"], "Timer");
    EXPECT_FALSE(v["online"]);
    EXPECT_EQ(v["line"], kOfflineLine);
    ASSERT_EQ(v["rows"].size(), 1u);
    EXPECT_EQ(v["rows"][0]["result"], 9368);
    EXPECT_TRUE(v["rows"][0]["mine"]);
    key("Escape");
    EXPECT_TRUE(view("LeaderboardsView").is_null());
    EXPECT_TRUE(view("OnlineView").is_null()) << "and no online entry without a server";
}

TEST_F(ServicesViews, AnAchievementEarnedShowsANoticeForTwoSecondsThatTakesNoPress) {
    start_on("GameScreen", true);
    frames_until([&] { return !screen().exists<BoardBuilder>(); });
    rt().game_services().post_achievement(settings::kAch2048, 100);
    frames(1);
    ASSERT_FALSE(view("AchievementNotice").is_null());
    EXPECT_EQ(view("AchievementNotice")["text"], "Achievement: Coin star");
    // The board takes the press under the notice, and the game goes on.
    tap_column(1);
    EXPECT_TRUE(screen().first<Board>()->select.is_object()) << "a chip lifted under the notice";
    frames(2 * settings::kFrameRate);
    EXPECT_TRUE(view("AchievementNotice").is_null()) << "gone after two seconds";
    rt().game_services().post_achievement(settings::kAch2048, 100);
    frames(1);
    EXPECT_TRUE(view("AchievementNotice").is_null()) << "earned once, shown once";
}

TEST_F(ServicesViews, TheAchievementsListAllTwelveWithTheDayOrTheProgress) {
    start_on("OptionsScreen", true);
    st().bestscore2 = 9368;
    rt().game_services().post_achievement(settings::kAchShare, 100);
    open_services_view(rt(), ServicesView::achievements, SignInFirst::never);
    frames(1);
    const nlohmann::json rows = view("AchievementsView")["rows"];
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0]["mark"], "9,368 / 10,000");
    EXPECT_TRUE(rows[10]["mark"].get<std::string>().starts_with("Earned 20"));
    EXPECT_EQ(rows[6]["mark"], "Locked");
    EXPECT_EQ(rows[9]["mark"], "1 / 9") << "the backgrounds owned";
}

}  // namespace
