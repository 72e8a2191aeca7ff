// A PostgreSQL cluster and a redis-server of the test process's own: in a temporary
// folder, PostgreSQL on a Unix socket there (run as the `postgres` user, since the tests
// run as root), Redis on an ephemeral port of 127.0.0.1. Started on first use, stopped
// when the process ends.
#pragma once

#include <memory>
#include <string>

class LocalPostgres {
public:
    // The cluster, or null (and why) when PostgreSQL's programs are not installed.
    static LocalPostgres* get(std::string* why = nullptr);
    ~LocalPostgres();

    // A new, empty database's libpq URI.
    std::string new_database();
    void stop();   // a fast shutdown: clients are cut off
    void start();

private:
    LocalPostgres() = default;
    std::string dir_;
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
