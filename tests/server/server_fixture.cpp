#include "server/server_fixture.hpp"

#include <stdexcept>

#include <curl/curl.h>

#include "server/stores.hpp"
#include "support/temp_dir.hpp"

namespace {

std::size_t take_body(char* data, std::size_t size, std::size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

std::size_t take_header(char* data, std::size_t size, std::size_t n, void* out) {
    std::string line(data, size * n);
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ')) value.erase(0, 1);
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
        (*static_cast<std::map<std::string, std::string>*>(out))[name] = value;
    }
    return size * n;
}

}  // namespace

Reply http_call(unsigned short port, const std::string& method, const std::string& path, const std::string& body,
                const std::vector<std::string>& headers) {
    Reply reply;
    CURL* curl = curl_easy_init();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + path;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    if (!body.empty() || method == "POST" || method == "PUT") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    curl_slist* list = nullptr;
    for (const auto& h : headers) list = curl_slist_append(list, h.c_str());
    list = curl_slist_append(list, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, take_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, take_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.headers);
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    reply.json = nlohmann::json::parse(reply.body, nullptr, false);
    if (reply.json.is_discarded()) reply.json = nullptr;
    return reply;
}

std::string store_name(StoreKind kind) { return kind == StoreKind::sqlite ? "sqlite" : "postgres"; }

TestServer::TestServer(StoreKind kind, const std::function<void(Settings&)>& tweak) {
    dir_ = make_temp_dir("stackwell-server");
    settings_.port = 0;
    settings_.threads = 4;
    settings_.rate_limit = 0;
    settings_.unverified = {"classic", "timer", "daily-classic"};
    settings_.store = "sqlite:" + (dir_ / "server.db").string();
    if (kind == StoreKind::postgres) throw std::runtime_error("no PostgreSQL yet");
    if (tweak) tweak(settings_);
    store_ = open_store(settings_);
    api_ = std::make_unique<Api>(*store_, settings_, [this] {
        return std::chrono::system_clock::time_point(std::chrono::seconds(now_seconds.load()));
    });
    HttpOptions options;
    options.port = 0;
    options.threads = settings_.threads;
    options.header_timeout = options.body_timeout =
        std::chrono::milliseconds(static_cast<long long>(settings_.read_timeout * 1000));
    http_ = std::make_unique<HttpServer>(
        options, [this](const Request& r) { return api_->handle(r); },
        [this](std::string_view m, std::string_view p) { return api_->body_cap(m, p); });
    http_->start();
}

TestServer::~TestServer() {
    http_.reset();
    api_.reset();
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

Reply TestServer::as(const std::string& token, const std::string& method, const std::string& path,
                     const std::string& body, std::vector<std::string> headers) const {
    headers.push_back("Authorization: Bearer " + token);
    return call(method, path, body, headers);
}

std::string TestServer::new_player() const {
    const Reply r = call("POST", "/v1/players", "{}");
    if (r.status != 201) throw std::runtime_error("no new player: " + r.body);
    return r.json.at("token").get<std::string>();
}
