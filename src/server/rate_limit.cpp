/*
 * Hashes the key to one of the shards and, under that shard's lock alone, refills its bucket for
 * the time passed, then spends a token or answers with a wait.
 */
#include "server/rate_limit.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

int RateLimiter::take(const std::string& key, Clock::time_point now) {
    if (rate_ <= 0) return 0;
    Shard& shard = shards_[std::hash<std::string>{}(key) % shards_.size()];
    std::lock_guard lock(shard.mu);
    const double capacity = rate_;
    const auto refill = [&](Bucket& b) {
        const double seconds = std::chrono::duration<double>(now - b.at).count();
        // An earlier `now`, from a thread that waited for the lock, counts as no time.
        b.tokens = std::min(capacity, b.tokens + std::max(0.0, seconds) * rate_);
        b.at = now;
    };
    // Now and then, the buckets that have filled up again go: they hold nothing a
    // fresh bucket would not.
    if (now - shard.swept > std::chrono::seconds(2)) {
        for (auto it = shard.buckets.begin(); it != shard.buckets.end();) {
            refill(it->second);
            it = it->second.tokens >= capacity ? shard.buckets.erase(it) : std::next(it);
        }
        shard.swept = now;
    }
    auto [it, fresh] = shard.buckets.try_emplace(key, Bucket{capacity, now});
    Bucket& b = it->second;
    if (!fresh) refill(b);
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return 0;
    }
    // With 0.2 tokens at 4 a second, 0.8 / 4 = 0.2 s rounds up to 1.
    return std::max(1, static_cast<int>(std::ceil((1 - b.tokens) / rate_)));
}
