// The game in progress survives quitting and crashes: written to "game.json" after every
// settled move and on quit, continued by
// the title's play button of its mode at the next start, and never a game that ended, was
// given up or was the tutorial. A file the game cannot trust is ignored with one log line.
#include <fstream>

#include "build_settings.hpp"

#include "core/indicators.hpp"
#include "kit/corner_buttons.hpp"
#include "registry/saved_game.hpp"
#include "screens/options/options.hpp"
#include "screens/title/title_screen.hpp"
#include "support/screen_helpers.hpp"

namespace {

class SavedGameTest : public ScreensFixture {
protected:
    // A new run of the game, from its first screen to a game of `mode` opened from the
    // title's play button, with its board in place.
    void play_from_title(int mode, std::uint64_t seed) {
        launch(seed);
        run_until_screen("TitleScreen");
        if (mode == 0) tap_on<PlayButton>(); else tap_on<TimerPlayButton>();
        run_until_screen("GameScreen");
        opened_with_view_y = screen().view.y;
        frames_until([&] { return !screen().exists<BoardBuilder>(); });
    }
    void quit() { rt().game().quit(rt()); }
    std::vector<std::vector<int>> board_levels() {
        std::vector<std::vector<int>> out;
        for (int column = 1; column <= 6; ++column) out.push_back(column_levels(column));
        return out;
    }
    int chips() { return screen().count<Chip>(); }
    // The saved games as the file holds them now; none when there is no file.
    std::array<std::optional<SavedGame>, 2> on_disk() {
        std::ifstream in(data_dir / kSavedGameFile);
        if (!in) return {};
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        const SavedGamesFile file = saved_games_from_json(text);
        EXPECT_TRUE(file.dropped.empty()) << file.dropped[0];
        return file.games;
    }
    std::vector<std::string> log_lines_with(const std::string& text) {
        std::vector<std::string> out;
        const nlohmann::json dump = runner->dump();
        for (const auto& line : dump["log"])
            if (line.get<std::string>().find(text) != std::string::npos) out.push_back(line);
        return out;
    }
    double opened_with_view_y = 0;
};

TEST_F(SavedGameTest, ClassicGameQuitWithMovesMadeContinuesFromThePlayButton) {
    play_from_title(0, 3);
    lay({{3, 1}, {1}, {2}, {}, {5, 0}, {6}});
    move_chip(2, 1);  // 4 onto 4: an 8, which rests on the 16
    move_chip(3, 4);
    ASSERT_EQ(st().score, 8);
    ASSERT_EQ(st().moves, 2);
    const auto board = board_levels();
    const int moves2 = st().moves2;
    quit();
    ASSERT_TRUE(on_disk()[0].has_value());
    EXPECT_FALSE(on_disk()[1].has_value()) << "one saved game per mode";

    play_from_title(0, 99);  // another seed would deal another board
    EXPECT_LT(opened_with_view_y, 0) << "the game still scrolls in";
    EXPECT_EQ(board_levels(), board);
    EXPECT_EQ(chips(), 6) << "the board as it was, with no deal";
    EXPECT_EQ(st().score, 8);
    EXPECT_EQ(st().moves, 2);
    EXPECT_EQ(st().moves2, moves2);
    EXPECT_TRUE(on_disk()[0].has_value()) << "a resumed game stays saved until it ends";
    move_chip(4, 1);  // and play goes on: 8 onto 8 makes a 16 that merges on into a 32
    EXPECT_EQ(column_levels(1), (std::vector<int>{4}));
    EXPECT_EQ(st().moves, 3);
}

// While it is played, the game is kept after every move once it has settled, at most once
// a second, so a crash (no quit at all), after a resume too, loses at most that second.
// The game over forgets it.
TEST_F(SavedGameTest, AGameIsKeptAfterEverySettledMoveAtMostOnceASecond) {
    play_from_title(0, 3);
    lay({{3, 1}, {1}, {2}, {}, {5, 0}, {6}});
    frames(120);
    EXPECT_FALSE(on_disk()[0].has_value()) << "a new deal is kept from its first move on";
    move_chip(2, 1);
    ASSERT_TRUE(on_disk()[0].has_value());
    EXPECT_EQ(on_disk()[0]->moves, 1);
    EXPECT_EQ(on_disk()[0]->columns[0], (std::vector<int>{3, 2}));
    const std::int64_t first = rt().frames();
    move_chip(3, 4);
    ASSERT_LT(rt().frames() - first, settings::kFrameRate) << "the second move settles within the second";
    EXPECT_EQ(on_disk()[0]->moves, 1) << "at most one write a second";
    frames(settings::kFrameRate);
    EXPECT_EQ(on_disk()[0]->moves, 2);
    const auto board = board_levels();

    for (std::uint64_t seed : {98, 99}) {  // a crash, then a crash right after the resume
        runner.reset();
        play_from_title(0, seed);
        EXPECT_EQ(board_levels(), board);
        EXPECT_EQ(st().moves, 2);
    }
    move_chip(5, 6);  // a 2 onto the 128
    frames(settings::kFrameRate);
    EXPECT_EQ(on_disk()[0]->moves, 3);
    st().dead = 0;
    rt().goto_screen("GameOverScreen");
    frames(2);
    EXPECT_FALSE(on_disk()[0].has_value()) << "a game that ended is not kept";
}

// Quit behind the options, with a chip lifted, the clock frozen for a while and 2048s
// made: every part of the game comes back, and the lifted chip is back on its column.
TEST_F(SavedGameTest, TimerGameKeptBehindTheOptionsComesBackWithItsClock) {
    play_from_title(1, 5);
    lay({{0, 2}, {4}, {1, 3}, {}, {}, {7}});
    st().time = 9;
    st().freeze = 100;
    st().twozerofoureight = 2;
    st().score = 12000;
    board().a_10k = 1;
    tap_column(3);  // the 16 rises
    tap_on<OptionsButton>();
    run_until_screen("OptionsScreen");
    const int freeze = st().freeze;
    quit();
    const auto saved = on_disk()[1];
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->columns[2], (std::vector<int>{1, 3}));

    play_from_title(1, 77);
    EXPECT_EQ(board_levels(), (std::vector<std::vector<int>>{{0, 2}, {4}, {1, 3}, {}, {}, {7}}));
    EXPECT_EQ(st().time, 9);
    EXPECT_EQ(st().twozerofoureight, 2);
    EXPECT_EQ(st().score, 12000);
    EXPECT_EQ(board().a_10k, 1);
    EXPECT_EQ(board().a_50k, 0);
    EXPECT_GT(st().freeze, 0);
    EXPECT_LE(st().freeze, freeze);
    EXPECT_TRUE(on_disk()[1].has_value()) << "kept until the game ends";
}

// A move under way when the player quits plays out first: a drop with a merge lands,
// scores, and is what the file holds.
TEST_F(SavedGameTest, AMoveUnderWayPlaysOutBeforeTheGameIsWritten) {
    play_from_title(1, 5);
    lay({{1}, {1}, {10}, {10}, {10}, {10}});
    st().time = 6;
    tap_column(1);
    frames_until([&] { return board().drop == Board::kWaiting; });
    tap_column(2);
    ASSERT_EQ(board().drop, Board::kFalling);
    quit();
    const auto saved = on_disk()[1];
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->columns[1], (std::vector<int>{2}));
    EXPECT_TRUE(saved->columns[0].empty());
    EXPECT_EQ(saved->score, 8);
    EXPECT_EQ(saved->time, 8) << "the merge's two seconds, and no tick while it played out";
}

TEST_F(SavedGameTest, GamesThatEndedWereGivenUpOrTeachAreNotSaved) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"the tutorial", [&] {
             tut = 0;
             play_from_title(0, 1);
             tut = 1;
         }},
        {"a classic game won, in its last frames",
         [&] {
             play_from_title(0, 1);
             lay({{9}, {9}});
             tap_column(1);
             frames_until([&] { return board().drop == Board::kWaiting; });
             tap_column(2);
             frames_until([&] { return board().canpress == 0; }, 30);
         }},
        {"the game-over screen", [&] {
             play_from_title(1, 1);
             rt().goto_screen("GameOverScreen");
             frames(1);
         }},
        {"the title", [&] {
             launch(1);
             run_until_screen("TitleScreen");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(data_dir / kSavedGameFile);
        c.make();
        quit();
        EXPECT_FALSE(on_disk()[0].has_value());
        EXPECT_FALSE(on_disk()[1].has_value());
    }
}

// A new deal replaces the saved game of its mode, and only that one; a game that ends
// drops it too, so that a game saved when the app went to the background never comes
// back once it is over.
TEST_F(SavedGameTest, ANewDealOrAnEndedGameDropsTheSavedGameOfItsModeOnly) {
    play_from_title(0, 2);
    quit();
    play_from_title(1, 2);
    quit();
    ASSERT_TRUE(on_disk()[0] && on_disk()[1]);

    // The options of the title: a new game, dealt, in the mode of the run (classic).
    launch(3);
    run_until_screen("TitleScreen");
    tap_on<OptionsButton>();
    run_until_screen("TitleOptionsScreen");
    tap_on<NewGameOption>();
    run_until_screen("GameScreen");
    frames(2);
    EXPECT_FALSE(on_disk()[0].has_value());
    EXPECT_TRUE(on_disk()[1].has_value());

    play_from_title(1, 4);
    quit();  // the app sent to the background: written, and the game goes on
    ASSERT_TRUE(on_disk()[1].has_value());
    rt().goto_screen("GameOverScreen");
    frames(1);
    EXPECT_FALSE(on_disk()[1].has_value());
}

// Each mode's game is read on its own: a part of the file the game cannot trust is dropped
// with one log line, the other mode's game still continues, and the file as it was stays
// in the folder as game.json.bak.
TEST_F(SavedGameTest, APartOfTheFileTheGameCannotTrustIsDroppedAloneAndTheFileKeptAside) {
    SavedGame classic, timer;
    classic.columns = {{{3, 1}, {2}, {}, {}, {}, {}}};
    timer.timermode = 1;
    timer.columns = {{{5}, {}, {4, 0}, {}, {}, {}}};
    const auto classic_board = std::vector<std::vector<int>>{{3, 1}, {2}, {}, {}, {}, {}};
    const auto timer_board = std::vector<std::vector<int>>{{5}, {}, {4, 0}, {}, {}, {}};
    const std::string good_text = saved_games_to_json({classic, timer});
    auto edited = [&](const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json j = nlohmann::json::parse(good_text);
        change(j);
        return j.dump();
    };
    auto with_notes = [&](std::size_t levels) {  // a key of someone else nested `levels` deep
        std::string text = good_text;
        text.insert(text.rfind('}'), R"(, "notes": )" + std::string(levels, '[') + std::string(levels, ']'));
        return text;
    };
    const std::string deep = with_notes(100000);
    std::string huge = good_text;
    huge.insert(huge.rfind('}'), R"(, "notes": ")" + std::string(Storage::kMaxTextBytes, 'x') + "\"");
    enum Keeps { both, neither, classic_only, timer_only };
    struct Case {
        const char* what;
        std::string text;
        Keeps keeps;
        std::size_t log_lines;  // one for each part dropped
    };
    const Case cases[] = {
        {"a sound file", good_text, both, 0},
        {"cut short", good_text.substr(0, good_text.size() / 2), neither, 1},
        {"not JSON at all", "\x7f" "ELF\x01\x01", neither, 1},
        {"JSON of someone else", R"({"my": "own notes"})", neither, 1},
        {"a version to come", edited([](auto& j) { j["version"] = 2; }), neither, 1},
        {"nested 100000 deep", deep, neither, 1},
        // The reader's cap is 64 levels, the file's own object the first of them.
        {"a key of someone else nested 64 deep", with_notes(63), both, 1},
        {"nested 65 deep", with_notes(64), neither, 1},
        {"past the size cap", huge, neither, 1},
        {"a key of someone else", edited([](auto& j) { j["notes"] = "mine"; }), both, 1},
        {"eight chips in a column", edited([](auto& j) { j["classic"]["columns"][0] = {0, 1, 0, 1, 0, 1, 0, 1}; }), timer_only, 1},
        {"seven columns", edited([](auto& j) { j["classic"]["columns"].push_back({1}); }), timer_only, 1},
        {"a level beyond 2048", edited([](auto& j) { j["classic"]["columns"][2] = {11}; }), timer_only, 1},
        {"a level below 2", edited([](auto& j) { j["classic"]["columns"][2] = {-1}; }), timer_only, 1},
        {"equal chips stacked", edited([](auto& j) { j["classic"]["columns"][2] = {4, 4}; }), timer_only, 1},
        {"an empty board", edited([](auto& j) { j["classic"]["columns"] = {{}, {}, {}, {}, {}, {}}; }), timer_only, 1},
        {"six 2048s in a classic game",
         edited([](auto& j) { j["classic"]["columns"] = {{10}, {10}, {10}, {10}, {10}, {10}}; }), timer_only, 1},
        {"a clock past 15", edited([](auto& j) { j["timer"]["time"] = 16; }), classic_only, 1},
        {"a freeze of an hour", edited([](auto& j) { j["timer"]["freeze"] = 216000; }), classic_only, 1},
        {"a score that is text", edited([](auto& j) { j["classic"]["score"] = "0"; }), timer_only, 1},
        {"a timer game filed as classic", edited([](auto& j) { j["classic"]["timermode"] = 1; }), timer_only, 1},
        {"a key of someone else in a game", edited([](auto& j) { j["timer"]["cheat"] = 1; }), classic_only, 1},
        {"both games bad", edited([](auto& j) { j["classic"] = 1, j["timer"] = {}; }), neither, 2},
    };
    bool earlier = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* old : {"game.json.bak", "game.json.bak.1", "game.json.bak.2"}) std::filesystem::remove(data_dir / old);
        std::ofstream(data_dir / kSavedGameFile, std::ios::binary | std::ios::trunc) << c.text;
        // Every other case finds a copy of an earlier run: this one is kept after it.
        if ((earlier = !earlier)) std::ofstream(data_dir / "game.json.bak.1") << "an earlier copy";
        const std::string copy = earlier ? "game.json.bak.2" : "game.json.bak";
        play_from_title(0, 6);
        const std::vector<std::string> lines = log_lines_with("game.json: ");
        EXPECT_EQ(lines.size(), c.log_lines);
        for (const std::string& line : lines) EXPECT_TRUE(line.ends_with("kept as " + copy)) << line;
        const bool kept = c.keeps == both || c.keeps == classic_only;
        if (kept) {
            EXPECT_EQ(board_levels(), classic_board);
        } else {
            long long sum = 0;
            screen().each<Chip>([&](Chip& chip) { sum += 1LL << (chip.level + 1); });
            EXPECT_EQ(sum, 2048) << "a new deal";
        }
        std::ifstream backup(data_dir / copy, std::ios::binary);
        if (c.log_lines == 0) {
            EXPECT_FALSE(backup) << "nothing was lost, so nothing is kept";
        } else {
            EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(backup), {}) == c.text) << "the file as it was";
        }
        quit();  // the game is written back: the copy stays as it is
        play_from_title(1, 6);
        EXPECT_EQ(board_levels() == timer_board, c.keeps == both || c.keeps == timer_only);
        EXPECT_TRUE(log_lines_with("game.json: ").empty()) << "the file was already mended";
    }
}

}  // namespace
