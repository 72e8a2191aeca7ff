#include "platform/services/curl_http.hpp"

#include <curl/curl.h>

#include <string>

namespace {

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

// The host of a URL, for log lines: the query may hold a device's registration id,
// which is not for a console.
std::string host_of(std::string_view url) {
    auto start = url.find("://");
    start = start == std::string_view::npos ? 0 : start + 3;
    const auto end = url.find_first_of("/?#", start);
    return std::string(url.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

}  // namespace

CurlHttp::CurlHttp(Log& log) : log_(log) {}

// libcurl starts with the first request: its TLS library's start-up alone holds a few
// MB of a game that may never ask for anything.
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
    if (multi) {
        // Whatever is still under way is given up with the program.
        for (void* h : handles_) {
            curl_multi_remove_handle(multi, static_cast<CURL*>(h));
            curl_easy_cleanup(static_cast<CURL*>(h));
        }
        curl_multi_cleanup(multi);
    }
    curl_global_cleanup();
}

void CurlHttp::get(std::string_view url) {
    auto* multi = static_cast<CURLM*>(this->multi());
    CURL* easy = multi ? curl_easy_init() : nullptr;
    if (!easy) {
        log_.write("http: cannot start a request to " + host_of(url));
        return;
    }
    const std::string text(url);
    curl_easy_setopt(easy, CURLOPT_URL, text.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
    curl_multi_add_handle(multi, easy);
    handles_.push_back(easy);
    curl_multi_perform(multi, &running_);
}

void CurlHttp::poll(Runtime&) {
    auto* multi = static_cast<CURLM*>(multi_);
    if (!multi) return;
    curl_multi_perform(multi, &running_);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        if (msg->data.result != CURLE_OK) {
            char* url = nullptr;
            curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url);
            log_.write("http: request to " + host_of(url ? url : "") + " failed: " + curl_easy_strerror(msg->data.result));
        }
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        std::erase(handles_, static_cast<void*>(easy));
    }
}
