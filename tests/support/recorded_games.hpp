// Real games played headless to their end by taps on the board, for tests of replays:
// a timer game run down by its clock with a Freezer used, and a classic game merged to
// its 2048 by moves a small search finds on the board dealt.
#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <queue>
#include <set>
#include <vector>

#include "core/board_geometry.hpp"
#include "core/chip.hpp"
#include "kit/game_state.hpp"
#include "kit/screen_names.hpp"
#include "platform/headless/runner.hpp"
#include "platform/memory_storage.hpp"
#include "registry/game_recorder.hpp"
#include "registry/registry.hpp"

namespace recorded {

using Columns = std::array<std::vector<int>, 6>;

// Drives one headless game by taps and hands back its recording. The constructor loads the saves
// first and sets the mode and Freezers after, so that the load can't undo them, then runs past the
// deal. `timer_game` taps a fixed pattern, while `classic_game` reads the dealt board, has `solve`
// find moves with `drop` as its model of the rules, and taps them out. Columns count from 1 for
// `tap` but from 0 in `Columns`.
struct Player {
    std::shared_ptr<GameRecorder> recorder = std::make_shared<GameRecorder>();
    std::unique_ptr<HeadlessRunner> runner;

    Player(std::uint64_t seed, int mode, int freezers = 0) {
        runner = std::make_unique<HeadlessRunner>(make_game(recorder), [](Log&) { return std::make_unique<MemoryStorage>(); },
                                                  seed);
        Runtime& rt = runner->runtime();
        rt.game().load_saves(rt);
        state(rt).tut = 1;
        state(rt).timermode = mode;
        state(rt).pu_freezer = freezers;
        rt.start(screens::kGame);
        runner->frames(200);  // the scroll-in and the deal
    }
    void tap(int column) {
        const Vec2 at{80.0 + 96 * (column - 1), 700};
        runner->runtime().input(TouchBegan{at});
        runner->frames(1);
        runner->runtime().input(TouchEnded{at});
        runner->frames(20);
    }
    Columns board() const {
        Columns out;
        std::vector<const Chip*> chips;
        runner->runtime().screen().each<Chip>([&](const Chip& c) { chips.push_back(&c); });
        // y grows downwards, so the largest y is the bottom chip and each column's last entry is
        // its top, as `drop` needs.
        std::sort(chips.begin(), chips.end(), [](const Chip* a, const Chip* b) { return a->y > b->y; });
        for (const Chip* c : chips)
            if (const int k = geo::column_of(c->x); k >= 0) out[k].push_back(c->level);
        return out;
    }
    // Gives an empty Replay if the game hasn't ended within 20000 frames.
    Replay finish() {
        for (int n = 0; n < 20000 && !recorder->last_finished(); ++n) runner->frames(1);
        return recorder->last_finished().value_or(Replay{});
    }
};

// The board after `from`'s top is dropped on `to`, or none when the rules refuse it.
inline std::optional<Columns> drop(const Columns& c, int from, int to) {
    if (from == to || c[from].empty()) return std::nullopt;
    int v = c[from].back();
    std::vector<int> target = c[to];
    if (!target.empty() && target.back() < v) return std::nullopt;
    // Merges run on: a 3 dropped on {5, 4, 3} makes 4, then 5, then 6, leaving {6}. The limit of
    // seven is checked afterwards, so a full column still takes a chip that merges.
    while (!target.empty() && target.back() == v) {
        target.pop_back();
        ++v;
    }
    if (target.size() >= 7) return std::nullopt;
    target.push_back(v);
    Columns out = c;
    out[from].pop_back();
    out[to] = target;
    return out;
}

// Moves that merge `start` to a 2048: best first, from the board with least left to do.
inline std::vector<std::pair<int, int>> solve(const Columns& start) {
    // One point for each chip and two for each that lies directly on a smaller one: {3, 5, 4}
    // costs 3 + 2 = 5.
    auto cost = [](const Columns& c) {
        int n = 0;
        for (const auto& col : c) {
            n += static_cast<int>(col.size());
            for (std::size_t i = 1; i < col.size(); ++i) n += col[i - 1] < col[i] ? 2 : 0;
        }
        return n;
    };
    struct Node {
        int cost;
        int order;
        Columns board;
        std::vector<std::pair<int, int>> path;
        // Equal costs go to the board queued first, which keeps the search repeatable.
        bool operator>(const Node& o) const { return std::tie(cost, order) > std::tie(o.cost, o.order); }
    };
    std::priority_queue<Node, std::vector<Node>, std::greater<>> frontier;
    std::set<Columns> seen;
    int order = 0;
    frontier.push({cost(start), 0, start, {}});
    while (!frontier.empty() && order < 500000) {
        Node n = frontier.top();
        frontier.pop();
        for (const auto& col : n.board)
            if (std::find(col.begin(), col.end(), 10) != col.end()) return n.path;
        // Boards are marked when taken out, not when queued, so one queued twice is expanded from
        // its cheaper entry only.
        if (!seen.insert(n.board).second) continue;
        for (int a = 0; a < 6; ++a)
            for (int b = 0; b < 6; ++b)
                if (auto next = drop(n.board, a, b)) {
                    auto path = n.path;
                    path.emplace_back(a + 1, b + 1);
                    // Path length counts a quarter: three moves add 0, four to seven add 1, which
                    // favours shorter ways among similar boards.
                    frontier.push({cost(*next) + static_cast<int>(path.size()) / 4, ++order, *next, path});
                }
    }
    return {};
}

inline Replay timer_game(std::uint64_t seed) {
    Player p(seed, 1, 2);
    for (int k = 0; k < 6; ++k) {
        p.tap(k % 6 + 1);
        p.tap((k + 3) % 6 + 1);
        if (k == 2) p.runner->runtime().input(KeyPressed{"F"});
    }
    return p.finish();
}

inline Replay classic_game(std::uint64_t seed) {
    Player p(seed, 0);
    // The moves are planned once on the board as dealt and played without reading it again; each
    // takes 21 + 21 + 20 = 62 frames.
    for (const auto& [from, to] : solve(p.board())) {
        p.tap(from);
        p.tap(to);
        p.runner->frames(20);
    }
    return p.finish();
}

}  // namespace recorded
