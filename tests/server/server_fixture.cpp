/*
 * Starts servers for tests, either inside the test's own process or as a child process, and speaks
 * HTTP to them through libcurl or over a bare socket. In process, a request passes from the HTTP
 * server to the Api, which works on the store and takes the time from the test's clock. A child is
 * known by its pid and two pipes: a line of its output gives the port, and its error text is
 * gathered on request. The port line and raw socket answers come through one polling reader, under
 * a deadline its caller keeps.
 */
#include "server/server_fixture.hpp"

#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <curl/curl.h>

#include "server/databases.hpp"
#include "server/stores.hpp"
#include "support/temp_dir.hpp"

namespace {

// libcurl may deliver a body in several pieces without a closing NUL, so they are appended by
// length. Returning anything but size * n makes it abort the transfer.
std::size_t take_body(char* data, std::size_t size, std::size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

std::size_t take_header(char* data, std::size_t size, std::size_t n, void* out) {
    std::string line(data, size * n);
    // The status line and the closing blank line come through here too and are passed over for
    // want of a colon. Cutting at the first colon keeps later ones in the value.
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
                const std::vector<std::string>& headers, const std::string& from) {
    Reply reply;
    CURL* curl = curl_easy_init();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + path;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    const std::string source = "host!" + from;
    if (!from.empty()) curl_easy_setopt(curl, CURLOPT_INTERFACE, source.c_str());
    // An empty POST or PUT still announces a length of 0. libcurl keeps only a pointer to the
    // body, so the caller's string has to outlive the transfer.
    if (!body.empty() || method == "POST" || method == "PUT") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    curl_slist* list = nullptr;
    for (const auto& h : headers) list = curl_slist_append(list, h.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, take_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, take_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.headers);
    // A failed transfer leaves status at 0, which no HTTP answer has.
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    reply.json = nlohmann::json::parse(reply.body, nullptr, false);
    if (reply.json.is_discarded()) reply.json = nullptr;
    return reply;
}

std::string store_name(StoreKind kind) {
    return kind == StoreKind::sqlite ? "sqlite" : kind == StoreKind::postgres ? "postgres" : "postgres_alone";
}

void StoreTest::SetUp() {
    std::string why;
    // Redis is needed even for postgres_alone, since the TestServer constructor asks for both with
    // any kind but sqlite. A skip returns before the server is made, so it stays null and the test
    // body does not run.
    if (GetParam() != StoreKind::sqlite && (!LocalPostgres::get(&why) || !LocalRedis::get(&why)))
        GTEST_SKIP() << "no PostgreSQL and Redis to test against: " << why;
    server = std::make_unique<TestServer>(GetParam());
}

TestServer::TestServer(StoreKind kind, const std::function<void(Settings&)>& tweak) {
    dir_ = make_temp_dir("stackwell-server");
    settings_.port = 0;
    settings_.threads = 4;
    settings_.rate_limit = 0;
    settings_.unverified = {"classic", "timer", "daily-classic"};
    settings_.store = "sqlite:" + (dir_ / "server.db").string();
    if (kind != StoreKind::sqlite) {
        std::string why;
        LocalPostgres* pg = LocalPostgres::get(&why);
        LocalRedis* redis = LocalRedis::get(&why);
        if (!pg || !redis) throw std::runtime_error(why);
        settings_.store = "postgres:" + pg->new_database();
        // The PostgreSQL database is new but the Redis is not, so leftovers are wiped. FLUSHALL
        // empties the whole instance, including what another server on it still uses.
        redis->command("FLUSHALL");
        if (kind == StoreKind::postgres) {
            settings_.redis_host = "127.0.0.1";
            settings_.redis_port = redis->port();
        }
    }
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
    // Torn down from the outside in: the HTTP handlers call the Api, the Api uses the store, and a
    // SQLite store's file lies in the folder removed last. The error code keeps a failed removal
    // from throwing.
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

namespace {

using Steady = std::chrono::steady_clock;

// Reads from `fd` whatever is there within `seconds`; false at its end.
bool read_some(int fd, std::string& out, double seconds) {
    pollfd p{fd, POLLIN, 0};
    // A timeout gives true with nothing added, so true means only that the end was not seen.
    // Callers loop, as one call takes at most 4096 bytes.
    if (poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) return true;
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    out.append(buf, static_cast<std::size_t>(n));
    return true;
}

}  // namespace

ServerProcess::ServerProcess(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("no pipe");
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        for (const auto& e : env) putenv(strdup(e.c_str()));
        std::vector<char*> argv{const_cast<char*>(STACKWELL_SERVER_BINARY)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent has to drop its write ends, or its reads would not see the end of the stream when
    // the child exits.
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
    std::string line;
    const auto deadline = Steady::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos && Steady::now() < deadline)
        if (!read_some(out_, line, 0.1)) break;
    const std::size_t at = line.find("listening on http://");
    if (at != std::string::npos) {
        const std::size_t colon = line.find(':', at + 20);
        port_ = static_cast<unsigned short>(std::stoi(line.substr(colon + 1)));
    }
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) stop(SIGKILL);
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
}

int ServerProcess::stop(int signal, double seconds) {
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    const auto deadline = Steady::now() + std::chrono::duration<double>(seconds);
    while (Steady::now() < deadline) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // Once waited for, a pid can pass to another process. Forgetting it keeps the
            // destructor and later calls from signalling a stranger.
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

std::string ServerProcess::errors() {
    // Ends at the end of the stream or after 50 ms of silence, so a live server does not hold the
    // test up. Text from earlier calls is kept and returned again.
    for (;;) {
        pollfd p{err_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) break;
        char buf[4096];
        const ssize_t n = read(err_, buf, sizeof buf);
        if (n <= 0) break;
        err_text_.append(buf, static_cast<std::size_t>(n));
    }
    return err_text_;
}

std::pair<int, std::string> run_server_to_end(const std::vector<std::string>& args,
                                              const std::vector<std::string>& env) {
    // The constructor returns early when the child's output ends. With port 0, stop gets signal 0,
    // which is not delivered, so it merely waits up to 10 seconds for the child's own status.
    ServerProcess p(args, env);
    // A server that starts is stopped: the caller expected it not to.
    const int status = p.port() ? p.stop(SIGKILL) : p.stop(0, 10);
    return {status, p.errors()};
}

RawConnection::RawConnection(unsigned short port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) closed_ = true;
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) close(fd_);
}

void RawConnection::send(const std::string& bytes) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error; a SIGPIPE would end the
    // whole test program.
    if (::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0) closed_ = true;
}

std::string RawConnection::receive(double seconds, const std::string& until) {
    std::string got;
    const auto deadline = Steady::now() + std::chrono::duration<double>(seconds);
    // Only this call's text is searched, and a read may bring more than `until`. An empty `until`
    // means reading on to the close or the deadline.
    while (Steady::now() < deadline && (until.empty() || got.find(until) == std::string::npos)) {
        if (!read_some(fd_, got, 0.05)) {
            closed_ = true;
            break;
        }
    }
    return got;
}

std::string server_store(const TestServer& server) { return server.settings().store; }
