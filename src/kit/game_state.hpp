// The game-wide record: every value that outlives a single object, read and written
// directly by the rules. The runtime keeps one per run; state(*this) reaches it from an
// object, state(rt) from the runtime.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/rules.hpp"
#include "kit/stats.hpp"
#include "platform/game.hpp"
#include "platform/object_id.hpp"

class Object;
class Runtime;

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

// The fields keep the short names that the dump, the runner's `set` and the save files
// know them by; each says what it holds.
struct GameState : Record {
    // Play of the current game.
    std::int64_t score = 0;
    int moves = 0;   // chips put down in another column than they were lifted from
    int moves2 = 0;  // drop taps since the game screen started or since the last 2048
    int multi = 1;   // the multiplier of the next merge: 1 again when a lift ends
    std::array<ObjectId, rules::kColumns> slot{};  // slot1..slot6: column tops; 0 until the first build
    int timermode = 0;  // 0 classic game, 1 timer game
    int daily = 0;      // today's daily board (the title's Daily button): 1 its ranked game, 2 practice
    int time = rules::kClockSeconds;  // seconds left on the timer game's clock
    int freeze = 0;     // frames of clock freeze left (the Freezer)
    int pop = 0;  // Popper: 0 idle, 1 armed, 2 a chip was just popped
    ObjectId pid = ObjectId::none();  // the chip popped last
    double pid2 = 0, pid3 = 0;        // its x and y before it was popped
    int dead = 0;  // why the last game ended: 0 the board ended, 1 the time ran out
    int twozerofoureight = 0;  // 2048s made in this game
    int scroll = 0;    // 0: the game screen opens with its scroll-in; 1: the board is in view
    int gametime = 0;  // frames on the game screen in this game
    int cointime = 0;  // frames on the game screen since this board was dealt
    int almostdead = 0;  // chips in the top row at the hint's last search
    std::vector<ObjectId> clearlist;  // the chips the board clearer still pops after a 2048

    // Progress (tallyscore.ini).
    std::int64_t stars = 9;  // the coin balance
    int sound = 1;           // 1 sound on, 0 muted
    std::int64_t bestscore = 0;   // best classic result
    std::int64_t bestscore2 = 0;  // best timer result; in play it follows a score that passed it
    double tut = 0;  // 0 pending, 0.5 board done and shop tour pending, 1 done
    int howto = 0;   // 1: the tutorial was finished in play; the next classic game offers How to play
    Stats stats;     // the player's numbers over all games

    // Navigation.
    int new_game = 0;  // "new": a new game was asked for from the options
    int resume = 0;    // 1: the next game screen continues the saved game of its mode
    int go_home = 0;   // 1: Home was chosen on a game's options; the game is kept for CONTINUE
    std::string room_prev;  // the screen that back from the shop or the options returns to
    // What the Watch screen plays: a replay's bytes (a file, a replay fetched), or the id
    // of one on the server to fetch first; and the screen its way back leads to. Neither
    // saved nor dumped: the Watch screen's own entry in the dump says what it plays.
    std::string watch_replay, watch_id, watch_back;

    // Unlock record (cu.ini).
    int board_in_use = 0, chips_in_use = 0, bg_in_use = 0;  // the equipped board, chip set, background
    int pu_freezer = 0, pu_popper = 0, pu_booster = 0;      // the power-ups in stock
    std::array<int, 10> u_b{};   // u_b0..u_b9: 1 where the board is owned
    std::array<int, 10> u_c{};   // u_c0..u_c9: 1 where the chip set is owned
    std::array<int, 9> u_bg{};   // u_bg0..u_bg8: 1 where the background is owned
    int u_UE = 0;  // the "UE" item, owned by every player, which unlocks board 9 and chip set 9

    // Services and display.
    int TD = 0;      // 1 once the title's interstitial was asked for in this run
    int TYPE = 0;    // the ad last asked of the video network: 1 none yet, 2 a rewarded video
    int tapped = 0;  // the offer that started the video: 0 free-coins button, 1 shop popup, 2 game over
    int goad = 0;    // game overs to pass (3 or 6) before the game over offers a video again
    int goadc = 0;   // game overs counted towards `goad`
    // The display's size and aspect, and the screen's in design units (the display scaler).
    double device_w = 0, device_h = 0, device_aspect = 0, game_w = 0, game_h = 0, game_aspect = 0;
    std::vector<int> shopstars;  // the order the gold board's preview twinkles its stars in

    // Calls f(name, field) for every field under the name the dump and the runner's
    // `set` use. Arrays are listed element by element (slot1, u_b0, ...).
    template <class Self, class F>
    static void for_each_field(Self& s, F&& f);
};

// The record of the run an object or a runtime belongs to.
GameState& state(const Object& o);
GameState& state(Runtime& rt);
const GameState& state(const Runtime& rt);

template <class Self, class F>
void GameState::for_each_field(Self& s, F&& f) {
    f("score", s.score);
    f("moves", s.moves);
    f("moves2", s.moves2);
    f("multi", s.multi);
    for (int k = 0; k < rules::kColumns; ++k) f("slot" + std::to_string(k + 1), s.slot[k]);
    f("timermode", s.timermode);
    f("daily", s.daily);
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
    f("howto", s.howto);
    f("games_classic", s.stats.played[0]);
    f("wins_classic", s.stats.won[0]);
    f("games_timer", s.stats.played[1]);
    f("wins_timer", s.stats.won[1]);
    f("made_2048", s.stats.made_2048);
    f("longest_chain", s.stats.longest_chain);
    f("merges", s.stats.merges);
    f("frames_played", s.stats.frames_played);
    f("best_day", s.stats.best_day[0]);
    f("best_day2", s.stats.best_day[1]);
    f("new", s.new_game);
    f("resume", s.resume);
    f("go_home", s.go_home);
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
