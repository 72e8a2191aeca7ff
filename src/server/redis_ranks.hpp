// The shared rank index of every instance on one PostgreSQL: a Redis sorted set for each
// board, scored by the result, whose members sort earlier-set first among equal results.
// PostgreSQL stays the record. A board whose set is missing (Redis flushed, restarted or
// new) is filled again from the record before it answers, and after a failed update
// this instance has every board refilled once Redis answers again.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/pool.hpp"
#include "server/ranks.hpp"

class RedisRanks {
public:
    // Reads the board's entries from the record, a batch at a time: those of players
    // after `after_player`, at most `limit`, in player order.
    using Loader = std::function<std::vector<RankEntry>(const std::string& board, std::int64_t after_player, int limit)>;

    RedisRanks(std::string host, unsigned short port, int connections, Loader loader);
    ~RedisRanks();

    // Each call throws StoreUnavailable when Redis does not answer.
    void apply(const std::string& board, const RankEntry& entry);
    // The board's first `limit` (player, result) pairs.
    std::vector<std::pair<std::int64_t, std::int64_t>> top(const std::string& board, int limit);
    // The rows from `span` above the player to `span` below; none when it has no entry.
    std::optional<RankWindow> around(const std::string& board, std::int64_t player, int span);

    class Connection;

private:
    // Runs a script on the board's keys, refilling the board first and running it again
    // if it reports the set missing (its reply: the integer -1). `read` gets the reply.
    void script(const std::string& board, const std::string& source, const std::vector<std::string>& args,
                const std::function<void(const void* reply)>& read);
    void refill(Connection& c, const std::string& board);
    void forget_every_board(Connection& c);

    Loader loader_;
    std::unique_ptr<Pool<Connection>> pool_;
    std::atomic<bool> suspect_{false};  // an update may have been lost: refill every board
    std::mutex refill_mu_;
};
