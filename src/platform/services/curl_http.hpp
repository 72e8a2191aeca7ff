// HTTP through libcurl's multi interface: a GET starts at once and moves on a little in
// every frame's poll, so no request ever holds up a frame. Responses are read and
// dropped; only http and https are spoken, redirects are not followed, and a request
// that takes longer than kTimeoutSeconds is given up.
#pragma once

#include <vector>

#include "platform/log.hpp"
#include "platform/services.hpp"

class CurlHttp : public Http, public Polled {
public:
    static constexpr long kTimeoutSeconds = 15;
    explicit CurlHttp(Log& log);
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    void get(std::string_view url) override;
    void poll(Runtime& runtime) override;
    // Requests still under way.
    int running() const { return running_; }

private:
    void* multi();                 // started on the first request
    Log& log_;
    bool started_ = false;
    void* multi_ = nullptr;        // CURLM*, kept out of this header
    std::vector<void*> handles_;   // the CURL* easy handles under way
    int running_ = 0;
};
