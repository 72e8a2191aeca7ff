// GameFixture: a real game screen run headless, with helpers to lay out columns and
// play taps. Save files go to a fresh folder per test. The tutorial counts as done.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/board.hpp"
#include "core/board_builder.hpp"
#include "core/board_geometry.hpp"
#include "core/chip.hpp"
#include "kit/game_state.hpp"
#include "platform/file_storage.hpp"
#include "platform/headless/runner.hpp"
#include "registry/registry.hpp"
#include "screens/game/game_screen.hpp"

class GameFixture : public ::testing::Test {
protected:
    std::filesystem::path data_dir;
    std::unique_ptr<HeadlessRunner> runner;
    // The tutorial progress the saves are loaded with. A player who opens a game has
    // mostly finished the tutorial, so the tests deal preset boards unless one sets 0.
    double tut = 1;

    void SetUp() override;
    void TearDown() override;

    // A fresh run of the real game over this test's save folder; nothing opened yet.
    void make_runner(std::uint64_t seed);
    // Loads the saves into the state, with the tutorial progress `tut`.
    void load();
    // Loads the saves and opens the game screen with no scroll-in, leaving the deal to run.
    void open_game_screen(std::uint64_t seed);
    // Opens the game screen as the runner's --start does (saves loaded, no scroll-in) and
    // runs until the first board is dealt.
    void start_game(int timermode, std::uint64_t seed = 1);
    // Replaces the whole board: columns[k] are the levels of column k+1, bottom first.
    void lay(const std::vector<std::vector<int>>& columns);
    // Lays column 1 as given, 2048s in columns 2 to 5 and an 8 under a 4 in column 6, and
    // puts column 6's top back where it was: a refill is owed, and column 1 is the only
    // place it may fall (never onto a 2048, never where the last lifted chip lies).
    void owe_refill_into_column_one(const std::vector<int>& column_one);

    Runtime& rt() { return runner->runtime(); }
    Screen& screen() { return rt().screen(); }
    GameState& st() { return state(rt()); }
    Board& board() { return *screen().first<Board>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            runner->frames(1);
            if (each_frame) each_frame();
        }
    }
    // Called after every frame the fixture runs, for a test that watches each picture.
    std::function<void()> each_frame;
    void tap(double x, double y);
    // A tap on the board in column 1..6.
    void tap_column(int column) { tap(geo::kColumnLeft[column - 1] + 40, 700); }
    // Lifts the top of `from`, waits at the lift row, drops on `to`, and runs until the
    // lift is over.
    void move_chip(int from, int to);
    // The chip resting in column 1..6, row 1..7, or null.
    Chip* chip_at(int column, int row);
    std::vector<int> column_levels(int column);
    int frames_until(const std::function<bool()>& done, int limit = 5000);
};
