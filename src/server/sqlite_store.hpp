// The embedded store: one SQLite file in WAL mode, for one machine. Each request takes
// one of a few connections, so reads run side by side while writes take turns. Ranks
// come from an index in memory (rank_index.hpp), kept in step with the file.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "server/pool.hpp"
#include "server/store.hpp"

class RankIndex;

class SqliteStore : public Store {
public:
    // Opens (or creates) the file and brings its schema up to date; throws
    // StoreUnavailable saying why it cannot.
    SqliteStore(const std::filesystem::path& file, int connections);
    ~SqliteStore() override;

    std::int64_t create_player(const std::string& token_hash) override;
    std::optional<PlayerKey> find_player(const std::string& token_hash) override;
    void set_name(std::int64_t player, const std::string& name) override;
    bool post_result(const std::string& board, std::int64_t player, std::int64_t result,
                     const std::string& day) override;
    std::vector<StoredRow> top(const std::string& board, int limit) override;
    std::optional<StoredRow> me(const std::string& board, std::int64_t player) override;
    std::vector<StoredRow> around(const std::string& board, std::int64_t player, int span) override;
    void post_achievement(std::int64_t player, const std::string& id, double percent, const std::string& now) override;
    std::vector<StoredAchievement> achievements(std::int64_t player) override;
    std::optional<KeptAnswer> claim_key(const std::string& key, std::int64_t now, std::int64_t expired_before,
                                        std::int64_t abandoned_before) override;
    void keep_answer(const std::string& key, const KeptAnswer& answer) override;
    void release_key(const std::string& key) override;
    void keep_backup(std::int64_t player, const std::string& progress, std::int64_t now) override;
    void keep_move_code(std::int64_t player, const std::string& code_hash, std::int64_t expires,
                        std::int64_t now) override;
    MovedAccount spend_move_code(const std::string& code_hash, std::int64_t claimer, const std::string& new_token_hash,
                                 std::int64_t now) override;
    std::optional<bool> post_game(const GamePost& post) override;
    bool ticket_spent(const std::string& ticket) override;
    std::optional<std::string> replay(std::int64_t id) override;
    std::string keep_secret(const std::string& candidate) override;

    class Connection;

private:
    // One writer at a time, taking turns here rather than in SQLite's busy handler,
    // which sleeps between tries.
    std::mutex write_mu_;
    std::unique_ptr<Pool<Connection>> pool_;
    std::unique_ptr<RankIndex> ranks_;
};
