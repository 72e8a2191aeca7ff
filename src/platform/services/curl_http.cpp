#include "platform/services/curl_http.hpp"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// libcurl, opened at the first request rather than linked: the library and the twenty it
// brings (TLS, Kerberos, LDAP, SSH, ...) hold about 5 MiB of the window's memory from its
// start, and most runs of the game make no request. Its calls go through this table.
struct Curl {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_global_cleanup) global_cleanup = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_header) easy_header = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

// The library's table, opened once; null (with the reason in `why`) when it cannot be.
const Curl* curl_library(std::string& why) {
    static std::string failed;
    static const Curl* const library = [&]() -> const Curl* {
        void* handle = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* e = ::dlerror();
            failed = e ? e : "libcurl.so.4 cannot be opened";
            return nullptr;
        }
        static Curl c;
        bool all = true;
        auto find = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(handle, name));
            all = all && fn;
        };
        find(c.global_init, "curl_global_init");
        find(c.global_cleanup, "curl_global_cleanup");
        find(c.multi_init, "curl_multi_init");
        find(c.multi_cleanup, "curl_multi_cleanup");
        find(c.multi_add_handle, "curl_multi_add_handle");
        find(c.multi_remove_handle, "curl_multi_remove_handle");
        find(c.multi_perform, "curl_multi_perform");
        find(c.multi_info_read, "curl_multi_info_read");
        find(c.easy_init, "curl_easy_init");
        find(c.easy_cleanup, "curl_easy_cleanup");
        find(c.easy_setopt, "curl_easy_setopt");
        find(c.easy_getinfo, "curl_easy_getinfo");
        find(c.easy_header, "curl_easy_header");
        find(c.easy_strerror, "curl_easy_strerror");
        find(c.slist_append, "curl_slist_append");
        find(c.slist_free_all, "curl_slist_free_all");
        if (!all) {
            failed = "libcurl.so.4 is older than this game needs";
            return nullptr;
        }
        return &c;
    }();
    why = failed;
    return library;
}

// The table once the first request has opened it.
const Curl& curl() {
    std::string why;
    return *curl_library(why);
}

}  // namespace

// One request under way: its handle, what it sends and what has come back so far.
struct CurlHttp::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpCall call;
    std::string answer;
    bool too_large = false;
    std::function<void(HttpAnswer)> done;  // null: the answer is dropped
    ~Transfer() {
        if (easy) curl().easy_cleanup(easy);
        if (headers) curl().slist_free_all(headers);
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
    if (curl().easy_header(easy, "Retry-After", 0, CURLH_HEADER, -1, &h) != CURLHE_OK || !h || !h->value) return -1;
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
        std::string why;
        if (const Curl* c = curl_library(why)) {
            c->global_init(CURL_GLOBAL_DEFAULT);
            multi_ = c->multi_init();
            if (!multi_) c->global_cleanup();
        } else {
            log_.write("http: no requests in this run: " + why);
        }
    }
    return multi_;
}

CurlHttp::~CurlHttp() {
    auto* multi = static_cast<CURLM*>(multi_);
    if (!multi) return;
    // Whatever is still under way is given up with the program.
    for (auto& t : transfers_)
        if (t->easy) curl().multi_remove_handle(multi, t->easy);
    transfers_.clear();
    curl().multi_cleanup(multi);
    curl().global_cleanup();
}

void CurlHttp::get(std::string_view url) {
    HttpCall call;
    call.url = std::string(url);
    send(std::move(call), nullptr);
}

void CurlHttp::send(HttpCall call, std::function<void(HttpAnswer)> done) {
    auto* multi = static_cast<CURLM*>(this->multi());
    auto t = std::make_unique<Transfer>();
    t->easy = multi ? curl().easy_init() : nullptr;
    t->call = std::move(call);
    t->done = std::move(done);
    if (!t->easy) {
        log_.write("http: cannot start a request to " + host_of(t->call.url));
        // Even a request that never started is answered in a poll, as every other is.
        transfers_.push_back(std::move(t));
        return;
    }
    CURL* easy = t->easy;
    curl().easy_setopt(easy, CURLOPT_URL, t->call.url.c_str());
    curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl().easy_setopt(easy, CURLOPT_TIMEOUT, timeout_);
    curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, std::min(timeout_, kConnectSeconds));
    curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, keep);
    curl().easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    for (const std::string& h : t->call.headers) t->headers = curl().slist_append(t->headers, h.c_str());
    if (t->call.method != "GET") {
        curl().easy_setopt(easy, CURLOPT_CUSTOMREQUEST, t->call.method.c_str());
        curl().easy_setopt(easy, CURLOPT_POSTFIELDS, t->call.body.c_str());
        curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->call.body.size()));
        t->headers = curl().slist_append(t->headers, "Content-Type: application/json");
    }
    curl().easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
    curl().multi_add_handle(multi, easy);
    transfers_.push_back(std::move(t));
    int running = 0;
    curl().multi_perform(multi, &running);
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
        curl().multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl().multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t->easy == easy; });
            HttpAnswer a;
            if (msg->data.result == CURLE_OK) {
                long status = 0;
                curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
                a.status = static_cast<int>(status);
                a.retry_after = retry_after(easy);
                if (it != transfers_.end()) a.body = std::move((*it)->answer);
            } else {
                const bool too_large = it != transfers_.end() && (*it)->too_large;
                a.error = too_large ? "the answer is larger than we take" : curl().easy_strerror(msg->data.result);
                log_.write("http: request to " + host_of(it != transfers_.end() ? (*it)->call.url : "") +
                           " failed: " + a.error);
            }
            curl().multi_remove_handle(multi, easy);
            finish(easy, std::move(a));
        }
    }
    for (auto& [t, a] : answered)
        if (t->done) t->done(std::move(a));
}
