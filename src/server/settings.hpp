// The server's settings, from the command line or else the environment (STACKWELL_ and
// the option's name in capitals: --rate-limit is STACKWELL_RATE_LIMIT), else a default.
// The defaults need nothing set up: SQLite in the current folder, on 127.0.0.1:8080.
#pragma once

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// A setting that cannot be used; its message is the one line the server stops with.
class BadSetting : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Settings {
    std::string host = "127.0.0.1";
    unsigned short port = 8080;
    std::string store = "sqlite:stackwell-server.db";  // or "postgres:" + a libpq URI
    std::string redis_host;  // empty: no Redis
    unsigned short redis_port = 6379;
    std::vector<std::string> origins;  // pages allowed to call from another origin
    std::vector<std::string> proxies;  // load balancers whose X-Forwarded-For is believed
    double rate_limit = 50;            // requests a second per token and per address; 0 none
    std::set<std::string> unverified;  // boards that take plain score posts
    std::string site;                  // a folder served from "/", or none
    int threads = 0;                   // 0: four per core
    double read_timeout = 10;          // seconds for a request's header, and again for its body

    // Reads `argv` over the environment `env` (NAME=VALUE strings); throws BadSetting.
    static Settings parse(const std::vector<std::string>& args, const std::vector<std::string>& env);
};

inline constexpr const char* kSettingsHelp =
    "usage: stackwell-server [--listen HOST:PORT] [--store sqlite:PATH|postgres:URI] [--redis redis://HOST:PORT]\n"
    "                        [--origins URL,...] [--rate-limit N] [--unverified BOARD,...] [--site DIR]\n"
    "                        [--threads N] [--read-timeout SECONDS] [--proxies ADDRESS,...]\n"
    "Each option may be given in the environment instead, as STACKWELL_LISTEN, STACKWELL_STORE, ...\n";
