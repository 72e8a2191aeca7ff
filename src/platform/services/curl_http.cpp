#include "platform/services/curl_http.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <string>

// One request under way: its handle, what it sends and what has come back so far.
struct CurlHttp::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpCall call;
    std::string answer;
    bool too_large = false;
    std::function<void(HttpAnswer)> done;  // null: the answer is dropped
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

namespace {

size_t keep(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlHttp::Transfer*>(user);
    if (!t->done) return size * count;
    if (t->answer.size() + size * count > CurlHttp::kMaxAnswerBytes) {
        t->too_large = true;
        return 0;  // libcurl stops the transfer
    }
    t->answer.append(data, size * count);
    return size * count;
}

// The host of a URL, for log lines: the query may hold a device's registration id,
// which is not for a console.
std::string host_of(std::string_view url) {
    auto start = url.find("://");
    start = start == std::string_view::npos ? 0 : start + 3;
    const auto end = url.find_first_of("/?#", start);
    return std::string(url.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

// The seconds of a Retry-After header in its delay form; -1 without one (or in the form
// of a date, which the caller's own back-off then covers).
double retry_after(CURL* easy) {
    curl_header* h = nullptr;
    if (curl_easy_header(easy, "Retry-After", 0, CURLH_HEADER, -1, &h) != CURLHE_OK || !h || !h->value) return -1;
    char* end = nullptr;
    const long seconds = std::strtol(h->value, &end, 10);
    if (end == h->value || *end != '\0' || seconds < 0) return -1;
    return static_cast<double>(std::min(seconds, 24L * 3600));
}

}  // namespace

CurlHttp::CurlHttp(Log& log, long timeout_seconds) : log_(log), timeout_(timeout_seconds) {}

// libcurl, and the TLS libraries under it, start with the first request: most runs of the
// game make none, and starting them touches megabytes of their code and tables.
void* CurlHttp::multi() {
    if (!started_) {
        started_ = true;
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }
    return multi_;
}

CurlHttp::~CurlHttp() {
    if (!started_) return;
    auto* multi = static_cast<CURLM*>(multi_);
    // Whatever is still under way is given up with the program.
    for (auto& t : transfers_)
        if (multi) curl_multi_remove_handle(multi, t->easy);
    transfers_.clear();
    if (multi) curl_multi_cleanup(multi);
    curl_global_cleanup();
}

void CurlHttp::get(std::string_view url) {
    HttpCall call;
    call.url = std::string(url);
    send(std::move(call), nullptr);
}

void CurlHttp::send(HttpCall call, std::function<void(HttpAnswer)> done) {
    auto* multi = static_cast<CURLM*>(this->multi());
    auto t = std::make_unique<Transfer>();
    t->easy = multi ? curl_easy_init() : nullptr;
    t->call = std::move(call);
    t->done = std::move(done);
    if (!t->easy) {
        log_.write("http: cannot start a request to " + host_of(t->call.url));
        // Even a request that never started is answered in a poll, as every other is.
        transfers_.push_back(std::move(t));
        return;
    }
    CURL* easy = t->easy;
    curl_easy_setopt(easy, CURLOPT_URL, t->call.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, timeout_);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, std::min(timeout_, kConnectSeconds));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, keep);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    for (const std::string& h : t->call.headers) t->headers = curl_slist_append(t->headers, h.c_str());
    if (t->call.method != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, t->call.method.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->call.body.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->call.body.size()));
        t->headers = curl_slist_append(t->headers, "Content-Type: application/json");
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
    curl_multi_add_handle(multi, easy);
    transfers_.push_back(std::move(t));
    int running = 0;
    curl_multi_perform(multi, &running);
}

void CurlHttp::pump() {
    auto* multi = static_cast<CURLM*>(multi_);
    // Finished transfers are answered after the loop: a callback may send again.
    std::vector<std::pair<std::unique_ptr<Transfer>, HttpAnswer>> answered;
    auto finish = [&](CURL* easy, HttpAnswer a) {
        auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t->easy == easy; });
        if (it == transfers_.end()) return;
        answered.emplace_back(std::move(*it), std::move(a));
        transfers_.erase(it);
    };
    // One that never started.
    while (true) {
        auto it = std::find_if(transfers_.begin(), transfers_.end(), [](const auto& t) { return !t->easy; });
        if (it == transfers_.end()) break;
        HttpAnswer a;
        a.error = "cannot start a request";
        answered.emplace_back(std::move(*it), std::move(a));
        transfers_.erase(it);
    }
    if (multi) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t->easy == easy; });
            HttpAnswer a;
            if (msg->data.result == CURLE_OK) {
                long status = 0;
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
                a.status = static_cast<int>(status);
                a.retry_after = retry_after(easy);
                if (it != transfers_.end()) a.body = std::move((*it)->answer);
            } else {
                const bool too_large = it != transfers_.end() && (*it)->too_large;
                a.error = too_large ? "the answer is larger than we take" : curl_easy_strerror(msg->data.result);
                log_.write("http: request to " + host_of(it != transfers_.end() ? (*it)->call.url : "") +
                           " failed: " + a.error);
            }
            curl_multi_remove_handle(multi, easy);
            finish(easy, std::move(a));
        }
    }
    for (auto& [t, a] : answered)
        if (t->done) t->done(std::move(a));
}
