// The PostgreSQL cluster and the redis-server the server's tests run against. PostgreSQL
// is the one that CTest started for the run (tests/server/databases.sh, named by
// STACKWELL_TEST_POSTGRES), or else one of the process's own in a temporary folder: on a
// Unix socket there, run as the `postgres` user, since the tests run as root. Redis is
// always the process's own, on an ephemeral port of 127.0.0.1. Started on first use,
// stopped when the process ends.
#pragma once

#include <memory>
#include <string>

class LocalPostgres {
public:
    // The cluster, or null (and why) when PostgreSQL's programs are not installed.
    static LocalPostgres* get(std::string* why = nullptr);
    // A cluster of the process's own, for a test that stops it.
    static std::unique_ptr<LocalPostgres> start_own(std::string* why = nullptr);
    ~LocalPostgres();

    // A new, empty database's libpq URI.
    std::string new_database();
    void stop();   // a fast shutdown: clients are cut off
    void start();

private:
    LocalPostgres() = default;
    std::string dir_;
    bool own_ = true;  // started by this process, and so stopped by it
    int databases_ = 0;
};

class LocalRedis {
public:
    static LocalRedis* get(std::string* why = nullptr);
    ~LocalRedis();

    unsigned short port() const { return port_; }
    // Sends one command (FLUSHALL, ...) and waits for its answer.
    void command(const std::string& text);

private:
    LocalRedis() = default;
    int pid_ = -1;
    unsigned short port_ = 0;
};
