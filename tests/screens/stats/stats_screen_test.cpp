// The stats: counted through real games, kept in their own section of the progress file
// (an older file without it reads as nothing played yet), and shown on their page.
#include <fstream>

#include "core/board.hpp"
#include "kit/save_files.hpp"
#include "screens/stats/stats_screen.hpp"
#include "support/screen_helpers.hpp"

namespace {

class StatsTest : public ScreensFixture {
protected:
    // The stats page's rows as the dump shows them: label, value, note.
    std::vector<std::vector<std::string>> rows() {
        std::vector<std::vector<std::string>> out;
        const nlohmann::json dump = runner->dump();
        for (const auto& r : dump["objects"])
            if (r["kind"] == "StatsCard")
                for (const auto& row : r["rows"]) out.push_back({row["label"], row["value"], row["note"]});
        return out;
    }
    Stats saved() {
        GameState s;
        SaveFiles(rt().storage()).load_progress(s);
        return s.stats;
    }
};

// A classic win and a timer game over: each is counted at its game over and written at
// once, the classic best with its day; the page shows them.
TEST_F(StatsTest, GamesAreCountedAtTheirEndAndKeptWithTheDayOfTheBest) {
    start_game(0);
    runner->device().day = "2027-01-02";
    lay({{9}, {9}, {2, 1}});
    move_chip(3, 3);  // a lift and a drop back: no merge
    tap_column(2);  // 1024 on 1024: the 2048 that wins, and play stops on it
    frames_until([&] { return board().drop == Board::kWaiting; });
    frames(1);
    tap_column(1);
    run_until_screen("GameOverScreen", 600);
    frames(400);  // the count-up finishes and saves the best
    Stats want;
    want.played = {1, 0};
    want.won = {1, 0};
    want.made_2048 = 1;
    want.longest_chain = 1;
    want.merges = 1;
    want.best_day = {20270102, 0};
    Stats got = st().stats;
    EXPECT_GT(got.frames_played, 0);
    want.frames_played = got.frames_played;
    EXPECT_EQ(got, want);
    EXPECT_EQ(saved(), want) << "written with the coins";

    st().timermode = 1;
    st().twozerofoureight = 2;
    st().dead = 1;
    st().bestscore2 = 1 << 30;  // no new best: no day for the timer
    rt().goto_screen("GameOverScreen");
    frames(400);
    want.played = {1, 1};
    want.won = {1, 1};
    want.made_2048 = 3;
    EXPECT_EQ(saved(), want);

    rt().goto_screen("StatsScreen");
    frames(1);
    ASSERT_EQ(screen().kind(), "StatsScreen");
    const auto r = rows();
    ASSERT_EQ(r.size(), 10u);
    EXPECT_EQ(r[0], (std::vector<std::string>{"Classic games", "1", ""}));
    EXPECT_EQ(r[3], (std::vector<std::string>{"Timer games with a 2048", "1", ""}));
    EXPECT_EQ(r[4], (std::vector<std::string>{"2048s made", "3", ""}));
    EXPECT_EQ(r[5], (std::vector<std::string>{"Longest chain", "1 merge", ""}));
    EXPECT_EQ(r[8][0], "Classic best");
    EXPECT_EQ(r[8][2], "on 2027-01-02");
}

// A progress file from before the stats, or with a stats section another hand spoiled:
// what cannot be read counts as nothing, and the rest of the file still loads.
TEST_F(StatsTest, AnOlderFileOrUnreadableStatsReadAsNothingPlayedYet) {
    struct Case {
        const char* what;
        const char* stats;
        Stats want;
    };
    Stats some;
    some.merges = 12;
    some.best_day = {0, 20261231};
    const Case cases[] = {
        {"no stats section", "", {}},
        {"unreadable values", "[stats]\nmerges=lots\nclassic_played=LTM=\nclassic_best_day=MjAyNzEzNDA=\n", {}},
        {"some keys", "[stats]\nmerges=MTI=\ntimer_best_day=MjAyNjEyMzE=\n", some},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(data_dir / "tallyscore.ini") << "[stars]\nammount=MjA=\n[best]\nscore=MzQ2\n" << c.stats;
        make_runner(1);
        load_saves(rt());
        EXPECT_EQ(st().stats, c.want);
        EXPECT_EQ(st().stars, 20);
        EXPECT_EQ(st().bestscore, 346);
    }
}

TEST(StatsTimePlayed, ReadsInTheLargestUnitsThatMatter) {
    struct Case { std::int64_t frames; const char* text; };
    for (const Case c : {Case{0, "0 s"}, {59 * 60, "59 s"}, {60 * 60, "1 min"}, {59 * 60 * 60, "59 min"},
                         {3600 * 60, "1 h 00 min"}, {(3600 + 5 * 60) * 60, "1 h 05 min"}})
        EXPECT_EQ(time_played(c.frames, 60), c.text) << c.frames << " frames";
}

}  // namespace
