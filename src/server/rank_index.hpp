// The embedded store's rank index: each board's bests in an order-statistics tree in
// memory, so that a rank and the rows around it cost a logarithm of the board, not a
// count over it. Read from the file at a board's first use, then kept in step with each
// best as it is committed. One process owns an SQLite file, so one index serves it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "server/ranks.hpp"

class RankIndex {
public:
    // Every entry of a board, as the file has it.
    using Loader = std::function<std::vector<RankEntry>(const std::string& board)>;
    explicit RankIndex(Loader loader);
    ~RankIndex();

    // A best committed; an entry of a lower order than the one kept changes nothing.
    void apply(const std::string& board, const RankEntry& entry);
    std::optional<RankWindow> around(const std::string& board, std::int64_t player, int span);

private:
    struct Board;
    Board& board(const std::string& name);

    Loader loader_;
    std::mutex mu_;
    std::map<std::string, std::unique_ptr<Board>> boards_;
};
