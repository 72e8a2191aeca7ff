// A random generator whose sequence follows from its seed alone. A run has two: the
// board's, which deals and refills a game from that game's seed, and one for everything
// else (hints, offers, twinkles), so that nothing but the seed and the player's inputs
// changes a board. Our own uniform mapping keeps the sequence the same on every
// standard library.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

class Rng {
public:
    explicit Rng(std::uint64_t seed = 0) { seed_all(seed); }

    // Starts the whole sequence again from `seed`.
    void seed_all(std::uint64_t seed);
    // "Seed afresh": the game asks for this before dealing a board. The new seed follows
    // from the run's seed, so reseeding keeps a seeded run deterministic.
    void reseed();
    // A uniform whole number in [lo, hi], both included.
    int range(int lo, int hi);
    // A uniform whole number in [0, 2^53 - 1]: a seed that a double (a page's number)
    // holds exactly.
    std::uint64_t seed53();

    // Where the sequence stands: the seed, the reseeds since, and the draws since the
    // last one. `restore` puts a generator back there, as a saved game needs.
    struct Position {
        std::uint64_t seed = 0, reseeds = 0, draws = 0;
        bool operator==(const Position&) const = default;
    };
    Position position() const { return {base_, reseeds_, draws_}; }
    void restore(const Position& p);
    // One of the values, each with equal chance.
    template <class T>
    T choose(std::initializer_list<T> values) {
        return values.begin()[range(0, static_cast<int>(values.size()) - 1)];
    }
    // A uniformly random order (Fisher-Yates).
    template <class T>
    void shuffle(std::vector<T>& v) {
        for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) std::swap(v[i], v[range(0, i)]);
    }

private:
    std::uint64_t base_ = 0;
    std::uint64_t reseeds_ = 0;
    std::uint64_t draws_ = 0;
    std::mt19937_64 engine_;
    std::uint64_t draw();
};
