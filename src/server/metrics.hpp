// What /metrics reports, in Prometheus's text format: requests by route and status, a
// histogram of how long answers took, store errors and rate-limit refusals.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

class Metrics {
public:
    // `route` is the route's pattern ("/v1/boards/{board}/top"), never the path as sent,
    // so the table stays small whatever clients ask for.
    void count_request(const std::string& route, int status, double seconds);
    void count_store_error() { store_errors_.fetch_add(1, std::memory_order_relaxed); }
    void count_rate_limited() { rate_limited_.fetch_add(1, std::memory_order_relaxed); }

    std::string text() const;

private:
    static constexpr std::array<double, 12> kBounds = {0.0005, 0.001, 0.002, 0.005, 0.01, 0.02,
                                                       0.05,   0.1,   0.25,  0.5,   1,    5};
    mutable std::mutex mu_;
    std::map<std::pair<std::string, int>, std::uint64_t> requests_;
    std::array<std::uint64_t, kBounds.size()> buckets_{};
    std::uint64_t count_ = 0;
    double sum_ = 0;
    std::atomic<std::uint64_t> store_errors_{0}, rate_limited_{0};
};
