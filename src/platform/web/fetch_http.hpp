// Requests from the page through the browser's fetch (library.js): each is answered by
// sw_fetch_done in a later turn of the browser's loop, and handed over in the next pump,
// inside a frame. Answers over CurlHttp's size cap, and requests past its time limit,
// count as no answer.
#pragma once

#include <deque>
#include <map>

#include "platform/services.hpp"

class FetchHttp : public HttpRequests {
public:
    FetchHttp();
    ~FetchHttp() override;
    FetchHttp(const FetchHttp&) = delete;
    FetchHttp& operator=(const FetchHttp&) = delete;

    void send(HttpCall call, std::function<void(HttpAnswer)> done) override;
    void pump() override;
    int in_flight() const override { return static_cast<int>(waiting_.size()); }
    // From the page: the answer of request `id`.
    void answered(int id, HttpAnswer answer);

private:
    int next_id_ = 1;
    std::map<int, std::function<void(HttpAnswer)>> waiting_;
    std::deque<std::pair<int, HttpAnswer>> answers_;
};
