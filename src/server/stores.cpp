/*
 * Picks the kind of store from the prefix of settings.store, opens it with a bounded number of
 * connections, and describes it for the log without the PostgreSQL URI.
 */
#include "server/stores.hpp"

#include <algorithm>

#include "server/postgres_store.hpp"
#include "server/sqlite_store.hpp"

namespace {
constexpr int kMaxStoreConnections = 32;
}

std::unique_ptr<Store> open_store(const Settings& settings) {
    // Enough for the threads, but few enough that several instances stay inside
    // PostgreSQL's default of 100 connections.
    const int connections = std::clamp(settings.threads, 2, kMaxStoreConnections);
    if (settings.store.rfind("sqlite:", 0) == 0)
        return std::make_unique<SqliteStore>(settings.store.substr(7), connections);
    // Whatever does not start with "sqlite:" is taken to be "postgres:URI"; 9 is the length of
    // that prefix, as 7 is of the other.
    return std::make_unique<PostgresStore>(settings.store.substr(9), connections, settings.redis_host,
                                           settings.redis_port);
}

std::string describe_store(const Settings& settings) {
    if (settings.store.rfind("sqlite:", 0) == 0) return settings.store;
    return settings.redis_host.empty() ? "postgres" : "postgres with redis";
}
