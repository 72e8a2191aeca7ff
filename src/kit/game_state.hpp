// The game-wide record: every value that outlives a single object, read and written
// directly by the rules. The runtime owns one per run (Object::state()).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/object_id.hpp"

// Coins and power-up stocks never pass this: a count always fits the HUD and the files.
inline constexpr std::int64_t kMaxCount = 999'999'999;

// `count` + `amount`, held within 0 ... kMaxCount, for every change of a coin balance or
// a stock.
template <class T>
T add_count(T count, std::int64_t amount) {
    const std::int64_t c = std::clamp<std::int64_t>(count, 0, kMaxCount);
    const std::int64_t a = std::clamp<std::int64_t>(amount, -kMaxCount, kMaxCount);
    return static_cast<T>(std::clamp<std::int64_t>(c + a, 0, kMaxCount));
}

struct GameState {
    // Play of the current game.
    std::int64_t score = 0;
    int moves = 0;
    int moves2 = 0;  // drop taps since the game screen started or since the last 2048
    int multi = 1;
    std::array<ObjectId, 6> slot{};  // slot1..slot6: column tops; 0 until the first build
    int timermode = 0;
    int time = 15;
    int freeze = 0;
    int pop = 0;  // Popper: 0 idle, 1 armed, 2 a chip was just popped
    ObjectId pid = ObjectId::none();
    double pid2 = 0, pid3 = 0;
    int dead = 0;
    int twozerofoureight = 0;
    int scroll = 0;
    int gametime = 0;
    int cointime = 0;
    int almostdead = 0;
    std::vector<ObjectId> clearlist;

    // Progress (tallyscore.ini).
    std::int64_t stars = 9;
    int sound = 1;
    std::int64_t bestscore = 0;
    std::int64_t bestscore2 = 0;
    double tut = 0;  // 0 pending, 0.5 board done and shop tour pending, 1 done

    // Navigation.
    int new_game = 0;  // "new": a new game was asked for from the options
    int resume = 0;    // 1: the next game screen continues the saved game of its mode
    std::string room_prev;

    // Unlock record (cu.ini).
    int board_in_use = 0, chips_in_use = 0, bg_in_use = 0;
    int pu_freezer = 0, pu_popper = 0, pu_booster = 0;
    std::array<int, 10> u_b{};   // u_b0..u_b9
    std::array<int, 10> u_c{};   // u_c0..u_c9
    std::array<int, 9> u_bg{};   // u_bg0..u_bg8
    int u_UE = 0;

    // Services and display.
    int TD = 0;
    int TYPE = 0, tapped = 0, goad = 0, goadc = 0;
    double device_w = 0, device_h = 0, device_aspect = 0, game_w = 0, game_h = 0, game_aspect = 0;
    std::vector<int> shopstars;

    // Calls f(name, field) for every field under the name the dump and the runner's
    // `set` use. Arrays are listed element by element (slot1, u_b0, ...).
    template <class Self, class F>
    static void for_each_field(Self& s, F&& f);
};

template <class Self, class F>
void GameState::for_each_field(Self& s, F&& f) {
    f("score", s.score);
    f("moves", s.moves);
    f("moves2", s.moves2);
    f("multi", s.multi);
    for (int k = 0; k < 6; ++k) f("slot" + std::to_string(k + 1), s.slot[k]);
    f("timermode", s.timermode);
    f("time", s.time);
    f("freeze", s.freeze);
    f("pop", s.pop);
    f("pid", s.pid);
    f("pid2", s.pid2);
    f("pid3", s.pid3);
    f("dead", s.dead);
    f("twozerofoureight", s.twozerofoureight);
    f("scroll", s.scroll);
    f("gametime", s.gametime);
    f("cointime", s.cointime);
    f("almostdead", s.almostdead);
    f("clearlist", s.clearlist);
    f("stars", s.stars);
    f("sound", s.sound);
    f("bestscore", s.bestscore);
    f("bestscore2", s.bestscore2);
    f("tut", s.tut);
    f("new", s.new_game);
    f("resume", s.resume);
    f("room_prev", s.room_prev);
    f("board_in_use", s.board_in_use);
    f("chips_in_use", s.chips_in_use);
    f("bg_in_use", s.bg_in_use);
    f("pu_freezer", s.pu_freezer);
    f("pu_popper", s.pu_popper);
    f("pu_booster", s.pu_booster);
    for (int k = 0; k < 10; ++k) f("u_b" + std::to_string(k), s.u_b[k]);
    for (int k = 0; k < 10; ++k) f("u_c" + std::to_string(k), s.u_c[k]);
    for (int k = 0; k < 9; ++k) f("u_bg" + std::to_string(k), s.u_bg[k]);
    f("u_UE", s.u_UE);
    f("TD", s.TD);
    f("TYPE", s.TYPE);
    f("tapped", s.tapped);
    f("goad", s.goad);
    f("goadc", s.goadc);
    f("device_w", s.device_w);
    f("device_h", s.device_h);
    f("device_aspect", s.device_aspect);
    f("game_w", s.game_w);
    f("game_h", s.game_h);
    f("game_aspect", s.game_aspect);
    f("shopstars", s.shopstars);
}
