// The embedded store's rank index on a board of 1,000,000 players: a player's rank, the
// rows around it, and a new best, each without the HTTP and SQL around them.
#include <benchmark/benchmark.h>

#include <random>

#include "server/rank_index.hpp"

namespace {

constexpr std::int64_t kPlayers = 1'000'000;

RankIndex& board_of_a_million() {
    static RankIndex index([](const std::string&) {
        std::mt19937_64 rng(7);
        std::vector<RankEntry> entries;
        entries.reserve(kPlayers);
        for (std::int64_t p = 1; p <= kPlayers; ++p)
            entries.push_back({p, p, static_cast<std::int64_t>(rng() % 2'000'000)});
        return entries;
    });
    index.around("timer", 1, 0);  // filled before any timing
    return index;
}

void BM_RankOfAPlayer(benchmark::State& state) {
    RankIndex& index = board_of_a_million();
    std::mt19937_64 rng(1);
    for (auto _ : state) benchmark::DoNotOptimize(index.around("timer", 1 + rng() % kPlayers, 0));
}
BENCHMARK(BM_RankOfAPlayer);

void BM_ElevenRowsAroundAPlayer(benchmark::State& state) {
    RankIndex& index = board_of_a_million();
    std::mt19937_64 rng(2);
    for (auto _ : state) benchmark::DoNotOptimize(index.around("timer", 1 + rng() % kPlayers, 5));
}
BENCHMARK(BM_ElevenRowsAroundAPlayer);

void BM_ANewBest(benchmark::State& state) {
    RankIndex& index = board_of_a_million();
    std::mt19937_64 rng(3);
    std::int64_t order = kPlayers;
    for (auto _ : state)
        index.apply("timer", {static_cast<std::int64_t>(1 + rng() % kPlayers), ++order,
                              static_cast<std::int64_t>(rng() % 2'000'000)});
}
BENCHMARK(BM_ANewBest);

}  // namespace
