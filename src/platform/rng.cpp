/*
 * Counts every engine step in draw(), so that the seed, the number of reseeds and the draws since
 * the last one are enough for restore() to reach the same point again.
 */
#include "platform/rng.hpp"

namespace {
std::uint64_t splitmix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
}  // namespace

void Rng::seed_all(std::uint64_t seed) {
    base_ = seed;
    reseeds_ = 0;
    draws_ = 0;
    engine_.seed(splitmix(seed));
}

void Rng::reseed() {
    engine_.seed(splitmix(base_ ^ splitmix(++reseeds_)));
    draws_ = 0;
}

void Rng::restore(const Position& p) {
    seed_all(p.seed);
    if (p.reseeds > 0) {
        // reseed() adds one before mixing and needs only base_ and that count, so earlier reseeds
        // aren't replayed.
        reseeds_ = p.reseeds - 1;
        reseed();
    }
    engine_.discard(p.draws);
    draws_ = p.draws;
}

std::uint64_t Rng::draw() {
    ++draws_;
    return engine_();
}

std::uint64_t Rng::seed53() { return draw() >> 11; }

int Rng::range(int lo, int hi) {
    if (hi <= lo) return lo;
    const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
    // With a span of 10 the limit is 2^64 - 6, a multiple of 10, so each remainder is equally
    // likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;  // reject the uneven tail
    std::uint64_t r;
    do r = draw(); while (r >= limit);
    return lo + static_cast<int>(r % span);
}
