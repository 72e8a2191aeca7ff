// A brief fuzzer of "game.json", the game kept from quit to the next start: damaged
// copies of real files (bytes flipped, cut, repeated; values swapped for huge, negative,
// fractional or foreign ones) must read either as nothing, with a reason, or as a game
// within the rules that writes back to the same file. STACKWELL_SOAK=1 runs it far longer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include <nlohmann/json.hpp>

#include "game/saved_game.hpp"

namespace {

bool soaking() {
    const char* soak = std::getenv("STACKWELL_SOAK");
    return soak && *soak && std::string(soak) != "0";
}

std::string sample_file() {
    SavedGame classic;
    classic.columns = {{{3, 2, 1}, {9}, {}, {1, 0}, {10}, {6, 5, 4, 3, 2, 1, 0}}};
    classic.score = 1234, classic.moves = 7, classic.moves2 = 3, classic.multi = 2;
    SavedGame timer = classic;
    timer.timermode = 1, timer.time = 9, timer.freeze = 120, timer.twozerofoureight = 2;
    timer.achievements = {1, 1, 0, 0, 0, 0};
    return saved_games_to_json({classic, timer});
}

// Replaces one value somewhere in the tree with an odd one.
void swap_a_value(nlohmann::json& j, std::mt19937_64& rng) {
    static const nlohmann::json odd[] = {
        nullptr, true, -1, 0, 1, 7, 11, 16, 2147483648.0, -2147483649.0, 1e300, -1e300, 0.5, 9223372036854775807,
        nlohmann::json::number_unsigned_t{18446744073709551615u}, "", "1", "x", nlohmann::json::array(),
        nlohmann::json::object(), nlohmann::json::array({1, 2, 3, 4, 5, 6, 7, 8}),
    };
    nlohmann::json* at = &j;
    while ((at->is_object() || at->is_array()) && !at->empty() && rng() % 3 != 0) {
        auto it = at->begin();
        std::advance(it, static_cast<long>(rng() % at->size()));
        at = &*it;
    }
    *at = odd[rng() % std::size(odd)];
}

std::string mutate(const std::string& file, std::mt19937_64& rng) {
    std::string s = file;
    const int kind = static_cast<int>(rng() % 5);
    if (kind == 0) {  // a value of the wrong kind or out of range
        nlohmann::json j = nlohmann::json::parse(file);
        for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n) swap_a_value(j, rng);
        return j.dump();
    }
    for (int n = 1 + static_cast<int>(rng() % 8); n > 0 && !s.empty(); --n) {
        const std::size_t at = rng() % s.size();
        switch (kind) {
            case 1: s[at] = static_cast<char>(rng()); break;
            case 2: s.erase(at, 1 + rng() % 16); break;
            case 3: s.insert(at, s.substr(rng() % s.size(), 1 + rng() % 32)); break;
            default: s.resize(at); break;
        }
    }
    return s;
}

void expect_within_the_rules(const SavedGame& g, int mode) {
    EXPECT_EQ(g.timermode, mode);
    for (const auto& column : g.columns) {
        EXPECT_LE(column.size(), 7u);
        for (int level : column) EXPECT_TRUE(level >= 0 && level <= 10) << level;
    }
    EXPECT_GE(g.score, 0);
    EXPECT_TRUE(g.time >= 0 && g.time <= 15);
    EXPECT_GE(g.multi, 1);
}

TEST(GameJsonFuzz, DamagedFilesReadAsNothingOrAsAGameWithinTheRules) {
    const std::string file = sample_file();
    std::string why;
    ASSERT_TRUE(saved_games_from_json(file, why)) << why;
    std::mt19937_64 rng(2048);
    const long runs = soaking() ? 2'000'000 : 20'000;
    long read_as_games = 0;
    for (long i = 0; i < runs; ++i) {
        const std::string text = mutate(file, rng);
        why.clear();
        const auto games = saved_games_from_json(text, why);
        if (!games) {
            EXPECT_FALSE(why.empty()) << text;
            continue;
        }
        ++read_as_games;
        for (int mode = 0; mode < 2; ++mode)
            if ((*games)[mode]) expect_within_the_rules(*(*games)[mode], mode);
        const std::string again = saved_games_to_json(*games);
        const auto reread = saved_games_from_json(again, why);
        ASSERT_TRUE(reread) << why;
        EXPECT_EQ(saved_games_to_json(*reread), again);
        if (HasFailure()) {
            ADD_FAILURE() << "after input: " << text;
            break;
        }
    }
    std::printf("game.json fuzz: %ld executions, %ld read as games, no crash\n", runs, read_as_games);
}

}  // namespace
