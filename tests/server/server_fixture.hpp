// A server of our own for a test: the real listener and routes on an ephemeral port of
// 127.0.0.1, over a store in a fresh temporary folder, and a client that speaks to it
// through libcurl. The clock is the test's to move.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/api.hpp"
#include "server/http_server.hpp"

struct Reply {
    long status = 0;
    std::string body;
    nlohmann::json json;  // the body read as JSON, or null
    std::map<std::string, std::string> headers;  // names in lower case
};

// One HTTP request to 127.0.0.1:port. `headers` are "Name: value" lines.
// `from`: the loopback address it comes from ("127.0.0.2"), else the usual one.
Reply http_call(unsigned short port, const std::string& method, const std::string& path, const std::string& body = "",
                const std::vector<std::string>& headers = {}, const std::string& from = "");

// The store kinds the API tests run against: SQLite, PostgreSQL with Redis as the rank
// index (the deployment), and PostgreSQL ranking on its own.
enum class StoreKind { sqlite, postgres, postgres_alone };
std::string store_name(StoreKind kind);
// The name of a test of a table run against each store.
inline std::string store_test_name(const ::testing::TestParamInfo<StoreKind>& info) { return store_name(info.param); }

class TestServer;
// The --store setting a server runs on, for a second server on the same store.
std::string server_store(const TestServer& server);

// A test of a table run against each store, with a fresh server on it; skipped plainly
// where PostgreSQL or Redis is not installed.
class StoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override;
    std::unique_ptr<TestServer> server;
};
inline const auto kStores = ::testing::Values(StoreKind::sqlite, StoreKind::postgres, StoreKind::postgres_alone);

class TestServer {
public:
    // `tweak` adjusts the settings before the server starts (the defaults: rate limits
    // off, every board unverified).
    explicit TestServer(StoreKind kind = StoreKind::sqlite, const std::function<void(Settings&)>& tweak = {});
    ~TestServer();

    unsigned short port() const { return http_->port(); }
    Reply call(const std::string& method, const std::string& path, const std::string& body = "",
               const std::vector<std::string>& headers = {}) const {
        return http_call(port(), method, path, body, headers);
    }
    // Calls with the player's token.
    Reply as(const std::string& token, const std::string& method, const std::string& path,
             const std::string& body = "", std::vector<std::string> headers = {}) const;
    // A new player's token.
    std::string new_player() const;
    const Settings& settings() const { return settings_; }

    // The clock the server reads; starts at 2027-01-02 12:00:00 UTC.
    std::atomic<std::int64_t> now_seconds{1798891200};

private:
    std::filesystem::path dir_;
    Settings settings_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Api> api_;
    std::unique_ptr<HttpServer> http_;
};

// A stackwell-server process of the build, for what only a whole process shows
// (signals, kill -9, two instances).
class ServerProcess {
public:
    // Starts it with `args` (and `env` entries "NAME=VALUE" added to its environment)
    // and waits for its line saying where it listens; port() is 0 if it never came.
    explicit ServerProcess(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
    ~ServerProcess();
    unsigned short port() const { return port_; }
    int pid() const { return pid_; }
    // Sends `signal` and waits up to `seconds` for the exit: its status, or -1 if it
    // did not end in time.
    int stop(int signal, double seconds = 10);
    // Everything it wrote to standard error so far (after it ended: all of it).
    std::string errors();

private:
    int pid_ = -1;
    unsigned short port_ = 0;
    int out_ = -1, err_ = -1;
    std::string err_text_;
};

// Runs the server binary with `args` to its end: its exit status and standard error.
std::pair<int, std::string> run_server_to_end(const std::vector<std::string>& args,
                                              const std::vector<std::string>& env = {});

// A raw TCP connection to 127.0.0.1:port, for requests curl would not send.
class RawConnection {
public:
    explicit RawConnection(unsigned short port);
    ~RawConnection();
    void send(const std::string& bytes);
    // What arrives within `seconds`, until the server closes or `until` has been seen.
    std::string receive(double seconds, const std::string& until = "");
    bool closed() const { return closed_; }

private:
    int fd_ = -1;
    bool closed_ = false;
};
