// HTTP through libcurl's multi interface: a request starts at once and moves on a little
// in every frame's poll, so no request ever holds up a frame. Only http and https are
// spoken, redirects are not followed, and a request that takes longer than kTimeoutSeconds
// is given up. A GET sent through Http is fire-and-forget; a call sent through
// HttpRequests has its answer read, up to kMaxAnswerBytes: a longer one is cut off and
// counts as no answer.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/log.hpp"
#include "platform/services.hpp"

class CurlHttp : public Http, public HttpRequests, public Polled {
public:
    static constexpr long kTimeoutSeconds = 15;
    static constexpr long kConnectSeconds = 5;
    static constexpr std::size_t kMaxAnswerBytes = std::size_t{1} << 20;
    explicit CurlHttp(Log& log, long timeout_seconds = kTimeoutSeconds);
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    void get(std::string_view url) override;
    void send(HttpCall call, std::function<void(HttpAnswer)> done) override;
    void pump() override;
    int in_flight() const override { return static_cast<int>(transfers_.size()); }
    void poll(Runtime&) override { pump(); }
    // Requests still under way.
    int running() const { return in_flight(); }

    struct Transfer;

private:
    Log& log_;
    long timeout_;
    void* multi();  // started at the first call
    bool started_ = false;
    void* multi_ = nullptr;  // CURLM*, kept out of this header
    std::vector<std::unique_ptr<Transfer>> transfers_;
};
