/*
 * Pairs each request with its answer by number. send files the callback under a new id and starts
 * the browser's fetch; sw_fetch_done only queues the answer, and pump later runs the callback, so
 * game code is never entered from the browser's own turn.
 */
#include "platform/web/fetch_http.hpp"

#include <emscripten/emscripten.h>

#include <string>

#include "platform/web/js_bridge.hpp"

namespace {

FetchHttp* current = nullptr;  // the page's one client, which sw_fetch_done answers

}  // namespace

FetchHttp::FetchHttp() { current = this; }

FetchHttp::~FetchHttp() {
    if (current == this) current = nullptr;
}

void FetchHttp::send(HttpCall call, std::function<void(HttpAnswer)> done) {
    const int id = next_id_++;
    waiting_[id] = std::move(done);
    std::string headers;
    for (const std::string& h : call.headers) headers += h + "\n";
    if (call.method != "GET") headers += "Content-Type: application/json\n";
    sw_fetch(id, call.method.c_str(), call.url.c_str(), headers.c_str(), call.body.c_str());
}

void FetchHttp::answered(int id, HttpAnswer answer) { answers_.emplace_back(id, std::move(answer)); }

void FetchHttp::pump() {
    // Each answer and its callback are taken out of the containers before the callback runs, so a
    // callback may call send, and in_flight no longer counts its request.
    while (!answers_.empty()) {
        auto [id, answer] = std::move(answers_.front());
        answers_.pop_front();
        const auto it = waiting_.find(id);
        if (it == waiting_.end()) continue;
        auto done = std::move(it->second);
        waiting_.erase(it);
        if (done) done(std::move(answer));
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void sw_fetch_done(int id, int status, const char* body, double retry_after) {
    // An answer that arrives after the client is gone is dropped.
    if (!current) return;
    HttpAnswer a;
    a.status = status;
    if (body) a.body = body;
    if (status == 0) a.error = "no answer";
    a.retry_after = retry_after;
    current->answered(id, std::move(a));
}
