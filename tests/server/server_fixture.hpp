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
Reply http_call(unsigned short port, const std::string& method, const std::string& path, const std::string& body = "",
                const std::vector<std::string>& headers = {});

// The store kinds the API tests run against.
enum class StoreKind { sqlite, postgres };
std::string store_name(StoreKind kind);
// The name of a test of a table run against each store.
inline std::string store_test_name(const ::testing::TestParamInfo<StoreKind>& info) { return store_name(info.param); }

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

    // The clock the server reads; starts at 2027-01-02 12:00:00 UTC.
    std::atomic<std::int64_t> now_seconds{1798891200};

private:
    std::filesystem::path dir_;
    Settings settings_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Api> api_;
    std::unique_ptr<HttpServer> http_;
};
