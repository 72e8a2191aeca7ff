// The store of real deployments: PostgreSQL through a small pool of connections of our
// own, and, when given, Redis as the shared rank index of every instance (the record
// stays in PostgreSQL; Redis is updated before a post is answered). A call that finds
// PostgreSQL gone fails within about a second, and the next call connects afresh.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "server/pool.hpp"
#include "server/store.hpp"

class RedisRanks;

class PostgresStore : public Store {
public:
    // `uri`: a libpq URI. Brings the schema up to date; throws StoreUnavailable.
    PostgresStore(const std::string& uri, int connections, const std::string& redis_host = "",
                  unsigned short redis_port = 0);
    ~PostgresStore() override;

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

private:
    struct Pooled;  // one connection of the pool
    // Runs `work` on a pooled connection; a failure of PostgreSQL becomes StoreUnavailable.
    template <class Work>
    auto with_connection(Work&& work);
    // The rows of these players on the board, ranked from `first` in the order given.
    std::vector<StoredRow> rows_of(const std::string& board, const std::vector<std::pair<std::int64_t, std::int64_t>>& ranked,
                                  std::int64_t first);

    std::unique_ptr<Pool<Pooled>> pool_;
    std::unique_ptr<RedisRanks> ranks_;
};
