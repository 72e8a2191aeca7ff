/*
 * Collects request counts and answer times and writes them out as text. count_request and text
 * share one mutex, so a report never shows a request half counted. The store-error and rate-limit
 * counts are atomics outside it, so they may run slightly ahead of the rest.
 */
#include "server/metrics.hpp"

#include <sstream>

void Metrics::count_request(const std::string& route, int status, double seconds) {
    std::lock_guard lock(mu_);
    ++requests_[{route, status}];
    // Buckets are cumulative: 0.03 s raises the six from 0.05 up to 5, while 6 s raises none and
    // shows only in count_ and sum_.
    for (std::size_t i = 0; i < kBounds.size(); ++i)
        if (seconds <= kBounds[i]) ++buckets_[i];
    ++count_;
    sum_ += seconds;
}

std::string Metrics::text() const {
    std::ostringstream out;
    std::lock_guard lock(mu_);
    out << "# HELP stackwell_requests_total Requests answered, by route and status.\n"
           "# TYPE stackwell_requests_total counter\n";
    for (const auto& [key, n] : requests_)
        out << "stackwell_requests_total{route=\"" << key.first << "\",status=\"" << key.second << "\"} " << n << "\n";
    out << "# HELP stackwell_request_seconds How long answers took.\n"
           "# TYPE stackwell_request_seconds histogram\n";
    for (std::size_t i = 0; i < kBounds.size(); ++i)
        out << "stackwell_request_seconds_bucket{le=\"" << kBounds[i] << "\"} " << buckets_[i] << "\n";
    // count_ doubles as the +Inf bucket, since that one takes every request.
    out << "stackwell_request_seconds_bucket{le=\"+Inf\"} " << count_ << "\n"
        << "stackwell_request_seconds_sum " << sum_ << "\n"
        << "stackwell_request_seconds_count " << count_ << "\n"
        << "# HELP stackwell_store_errors_total Calls to the store that failed.\n"
           "# TYPE stackwell_store_errors_total counter\n"
        << "stackwell_store_errors_total " << store_errors_.load() << "\n"
        << "# HELP stackwell_rate_limited_total Requests refused by a rate limit.\n"
           "# TYPE stackwell_rate_limited_total counter\n"
        << "stackwell_rate_limited_total " << rate_limited_.load() << "\n";
    return out.str();
}
