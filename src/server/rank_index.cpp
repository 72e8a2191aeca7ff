/*
 * Ranks players in memory, one order-statistics tree per board, filled by the loader on the
 * board's first use. Calls go through board(), which returns it loaded; they then take its lock,
 * shared to read and exclusive to change. A map from player to key finds a player's place in the
 * tree.
 */
#include "server/rank_index.hpp"

#include <algorithm>
#include <unordered_map>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

namespace {

// Ranked highest result first, and of equal results the lowest order first.
struct Key {
    std::int64_t result, order;
    bool operator<(const Key& o) const { return result != o.result ? result > o.result : order < o.order; }
};

using Tree = __gnu_pbds::tree<Key, std::int64_t, std::less<Key>, __gnu_pbds::rb_tree_tag,
                              __gnu_pbds::tree_order_statistics_node_update>;

}  // namespace

struct RankIndex::Board {
    std::shared_mutex mu;
    bool loaded = false;
    Tree tree;
    std::unordered_map<std::int64_t, Key> of_player;

    // The order serves as a version: an entry no newer than the held one is ignored, so a best
    // that is both loaded and applied counts once.
    void put(const RankEntry& e) {
        const auto it = of_player.find(e.player);
        if (it != of_player.end()) {
            if (it->second.order >= e.order) return;
            tree.erase(it->second);
        }
        const Key key{e.result, e.order};
        tree.insert({key, e.player});
        of_player[e.player] = key;
    }
};

RankIndex::RankIndex(Loader loader) : loader_(std::move(loader)) {}
RankIndex::~RankIndex() = default;

RankIndex::Board& RankIndex::board(const std::string& name) {
    Board* b = nullptr;
    {
        std::lock_guard lock(mu_);
        auto& slot = boards_[name];
        if (!slot) slot = std::make_unique<Board>();
        b = slot.get();
    }
    {
        std::shared_lock read(b->mu);
        if (b->loaded) return *b;
    }
    std::unique_lock write(b->mu);
    // Checked again, as another thread may have loaded the board between the two locks. If the
    // loader throws, `loaded` stays false and the next call retries.
    if (!b->loaded) {
        for (const RankEntry& e : loader_(name)) b->put(e);
        b->loaded = true;
    }
    return *b;
}

void RankIndex::apply(const std::string& name, const RankEntry& entry) {
    Board& b = board(name);
    std::unique_lock write(b.mu);
    b.put(entry);
}

std::optional<RankWindow> RankIndex::around(const std::string& name, std::int64_t player, int span) {
    Board& b = board(name);
    std::shared_lock read(b.mu);
    const auto it = b.of_player.find(player);
    if (it == b.of_player.end()) return std::nullopt;
    // Counts the keys ranked ahead, so it is 0 for the leader; the window's numbers start at 1.
    // For rank 1 and span 3, `first` is clamped from -2 to 0.
    const auto rank = static_cast<std::int64_t>(b.tree.order_of_key(it->second));
    const std::int64_t first = std::max<std::int64_t>(0, rank - span);
    RankWindow w{rank + 1, first + 1, {}};
    auto at = b.tree.find_by_order(static_cast<std::size_t>(first));
    for (std::int64_t i = first; i <= rank + span && at != b.tree.end(); ++i, ++at)
        w.rows.emplace_back(at->second, at->first.result);
    return w;
}
