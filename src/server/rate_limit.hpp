// Token buckets, one for each key (a player, an address): a bucket holds one second's
// worth of requests and refills at the rate. A refused request learns how many whole
// seconds to wait. Buckets full again are forgotten, so the table holds only the keys
// seen in the last second or so.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // `per_second` 0: no limit.
    explicit RateLimiter(double per_second) : rate_(per_second) {}

    // 0 when a request for `key` may go ahead now (and it is counted), else the seconds
    // to wait before the next one would.
    int take(const std::string& key, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point at;
    };
    struct Shard {
        std::mutex mu;
        std::unordered_map<std::string, Bucket> buckets;
        Clock::time_point swept;
    };

    double rate_;
    std::array<Shard, 16> shards_;
};
