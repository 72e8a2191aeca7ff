#include "server/stores.hpp"

#include "server/sqlite_store.hpp"

std::unique_ptr<Store> open_store(const Settings& settings) {
    const int connections = std::max(2, settings.threads);
    if (settings.store.rfind("sqlite:", 0) == 0)
        return std::make_unique<SqliteStore>(settings.store.substr(7), connections);
    throw BadSetting("--store postgres: is not built into this server yet");
}

std::string describe_store(const Settings& settings) {
    if (settings.store.rfind("sqlite:", 0) == 0) return settings.store;
    return settings.redis_host.empty() ? "postgres" : "postgres with redis";
}
