/*
 * Keeps a board in three Redis keys: a sorted set to rank by, a hash from player to the order of
 * the best held, and a marker that the set is complete. Calls go through script(), which leases a
 * connection, runs a Lua script by digest and, when the script finds no marker, has refill() copy
 * the board from the loader and tries once more. A failed apply() raises a flag shared by the
 * threads, and a later call then drops the markers so that boards fill again.
 */
#include "server/redis_ranks.hpp"

#include <cstdlib>
#include <map>
#include <string_view>
#include <memory>

#include <hiredis/hiredis.h>

#include "server/store.hpp"

namespace {

constexpr int kBatch = 1000;  // entries a script call takes while refilling

// A member sorts after every member of a later order, so that, read highest first,
// equal results come earliest-set first. Then the player, to find it by.
const std::string kMember = R"(
local function member(order, player) return string.format('%015d', 1e15 - order) .. ':' .. player end
)";

// Arguments come in threes: player, order, result. The old member is removed by name, since the
// name holds the old order and ZADD would leave it beside the new one. An entry whose order is not
// above the held one is skipped, so entries can be sent twice or out of turn. At equal results,
// orders 7 and 9 make members beginning 999999999999993 and 999999999999991, and the first ranks
// higher.
const std::string kApply = kMember + R"(
local n = 0
for i = 1, #ARGV, 3 do
  local p, o, r = ARGV[i], tonumber(ARGV[i + 1]), ARGV[i + 2]
  local cur = redis.call('HGET', KEYS[2], p)
  if not cur or tonumber(cur) < o then
    if cur then redis.call('ZREM', KEYS[1], member(tonumber(cur), p)) end
    redis.call('ZADD', KEYS[1], r, member(o, p))
    redis.call('HSET', KEYS[2], p, o)
    n = n + 1
  end
end
return n
)";

// Redis runs a script with no other command in between, so a marker seen here still stands for the
// rest of the script.
const std::string kIfReady = "if redis.call('EXISTS', KEYS[3]) == 0 then return -1 end\n";

const std::string kApplyIfReady = kIfReady + kApply;

const std::string kTop = kIfReady + "return redis.call('ZREVRANGE', KEYS[1], 0, tonumber(ARGV[1]) - 1, 'WITHSCORES')";

// Positions count from 0. For the third player and a span of 5, rank is 2, first is 0 rather than
// -3, and the reply is 2, 0, then member and score in turn up to position 7.
const std::string kAround = kMember + kIfReady + R"(
local cur = redis.call('HGET', KEYS[2], ARGV[1])
if not cur then return {} end
local rank = redis.call('ZREVRANK', KEYS[1], member(tonumber(cur), ARGV[1]))
if not rank then return {} end
local span = tonumber(ARGV[2])
local first = math.max(0, rank - span)
local rows = redis.call('ZREVRANGE', KEYS[1], first, rank + span, 'WITHSCORES')
table.insert(rows, 1, first)
table.insert(rows, 1, rank)
return rows
)";

// The braces make the board the hash tag, so a Redis Cluster keeps its three keys in one slot, as
// a script needs.
std::string key(const std::string& board, const char* part) { return "stackwell:{" + board + "}:" + part; }

using ReplyPtr = std::unique_ptr<redisReply, decltype(&freeReplyObject)>;

std::vector<std::pair<std::int64_t, std::int64_t>> pairs(const redisReply* r, std::size_t from) {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    for (std::size_t i = from; i + 1 < r->elements; i += 2) {
        const std::string member(r->element[i]->str, r->element[i]->len);
        const std::size_t colon = member.find(':');
        out.emplace_back(std::strtoll(member.c_str() + colon + 1, nullptr, 10),
                         std::strtoll(r->element[i + 1]->str, nullptr, 10));
    }
    return out;
}

}  // namespace

class RedisRanks::Connection {
public:
    Connection(const std::string& host, unsigned short port) {
        const timeval second{1, 0};
        ctx_ = redisConnectWithTimeout(host.c_str(), port, second);
        if (!ctx_ || ctx_->err) {
            // The text is copied before the context that owns it is freed; a constructor that
            // throws gets no destructor call, so the context is freed here.
            const std::string why = ctx_ ? ctx_->errstr : "out of memory";
            if (ctx_) redisFree(ctx_);
            throw StoreUnavailable("redis: cannot connect to " + host + ":" + std::to_string(port) + ": " + why);
        }
        redisSetTimeout(ctx_, second);
    }
    ~Connection() { redisFree(ctx_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool broken() const { return ctx_->err != 0; }

    ReplyPtr command(const std::vector<std::string>& args) {
        std::vector<const char*> argv;
        std::vector<std::size_t> lengths;
        for (const auto& a : args) {
            argv.push_back(a.data());
            lengths.push_back(a.size());
        }
        auto* r = static_cast<redisReply*>(
            redisCommandArgv(ctx_, static_cast<int>(argv.size()), argv.data(), lengths.data()));
        if (!r) throw StoreUnavailable(std::string("redis: ") + ctx_->errstr);
        ReplyPtr reply(r, freeReplyObject);
        if (r->type == REDIS_REPLY_ERROR) throw StoreUnavailable("redis: " + std::string(r->str, r->len));
        return reply;
    }

    // Runs a script by its digest, loading it first where Redis does not know it (a new
    // connection, a restarted Redis): the script's text is sent once, not every call.
    ReplyPtr eval(const std::string& source, const std::string& board, const std::vector<std::string>& args) {
        std::string& digest = digests_[&source];  // the scripts are constants of this file
        for (int attempt = 0;; ++attempt) {
            if (digest.empty()) {
                ReplyPtr loaded = command({"SCRIPT", "LOAD", source});
                digest.assign(loaded->str, loaded->len);
            }
            std::vector<std::string> all = {"EVALSHA", digest, "3", key(board, "ranks"), key(board, "orders"),
                                            key(board, "ready")};
            all.insert(all.end(), args.begin(), args.end());
            try {
                return command(all);
            } catch (const StoreUnavailable& e) {
                // Only the first NOSCRIPT is retried, by loading the text again; other errors, or
                // a second NOSCRIPT, go to the caller.
                if (attempt > 0 || std::string_view(e.what()).find("NOSCRIPT") == std::string_view::npos) throw;
                digest.clear();
            }
        }
    }

private:
    std::map<const std::string*, std::string> digests_;
    redisContext* ctx_ = nullptr;
};

RedisRanks::RedisRanks(std::string host, unsigned short port, int connections, Loader loader)
    : loader_(std::move(loader)),
      pool_(std::make_unique<Pool<Connection>>(
          "redis", connections, std::chrono::seconds(1),
          [host, port] { return std::make_unique<Connection>(host, port); },
          [](const Connection& c) { return !c.broken(); })) {
    Pool<Connection>::Lease check(*pool_);  // reachable at the start, or the start fails
}

RedisRanks::~RedisRanks() = default;

// Deletes only the markers; sets and hashes stay, and a refill merges into them by order. SCAN may
// give a key twice, which DEL bears, and is done when the cursor comes back as 0.
void RedisRanks::forget_every_board(Connection& c) {
    std::string cursor = "0";
    do {
        ReplyPtr r = c.command({"SCAN", cursor, "MATCH", "stackwell:{*}:ready", "COUNT", "1000"});
        cursor.assign(r->element[0]->str, r->element[0]->len);
        for (std::size_t i = 0; i < r->element[1]->elements; ++i)
            c.command({"DEL", std::string(r->element[1]->element[i]->str, r->element[1]->element[i]->len)});
    } while (cursor != "0");
}

void RedisRanks::refill(Connection& c, const std::string& board) {
    std::lock_guard lock(refill_mu_);
    if (c.command({"EXISTS", key(board, "ready")})->integer == 1) return;  // another thread did it
    std::int64_t after = 0;
    for (;;) {
        const std::vector<RankEntry> batch = loader_(board, after, 10 * kBatch);
        for (std::size_t i = 0; i < batch.size(); i += kBatch) {
            std::vector<std::string> args;
            for (std::size_t j = i; j < std::min(batch.size(), i + kBatch); ++j) {
                args.push_back(std::to_string(batch[j].player));
                args.push_back(std::to_string(batch[j].order));
                args.push_back(std::to_string(batch[j].result));
            }
            c.eval(kApply, board, args);
        }
        // A full batch may have more behind it, so 20000 entries take a third, empty load; the
        // break comes before back() could be called on it.
        if (batch.size() < static_cast<std::size_t>(10 * kBatch)) break;
        after = batch.back().player;
    }
    // The marker goes in last: a fill that throws halfway leaves the board unmarked, and the next
    // call refills it rather than answer from a part.
    c.command({"SET", key(board, "ready"), "1"});
}

void RedisRanks::script(const std::string& board, const std::string& source, const std::vector<std::string>& args,
                        const std::function<void(const void*)>& read) {
    Pool<Connection>::Lease c(*pool_);
    if (suspect_) {
        forget_every_board(*c);
        suspect_ = false;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        ReplyPtr r = (*c).eval(source, board, args);
        // A -1 can only be the missing marker: apply's count is never negative and the other
        // scripts reply with arrays. An apply needs the second run too, as its first wrote
        // nothing.
        if (r->type == REDIS_REPLY_INTEGER && r->integer == -1) {
            refill(*c, board);
            continue;
        }
        // The reply is freed on return, so `read` must copy what it wants.
        read(r.get());
        return;
    }
    throw StoreUnavailable("redis: the board " + board + " went missing while it was filled");
}

void RedisRanks::apply(const std::string& board, const RankEntry& entry) {
    try {
        script(board, kApplyIfReady,
               {std::to_string(entry.player), std::to_string(entry.order), std::to_string(entry.result)},
               [](const void*) {});
    } catch (const StoreUnavailable&) {
        // The record has the best but the index may not: refill every board once Redis
        // answers again, on this instance's next call.
        suspect_ = true;
        throw;
    }
}

std::vector<std::pair<std::int64_t, std::int64_t>> RedisRanks::top(const std::string& board, int limit) {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    script(board, kTop, {std::to_string(limit)}, [&](const void* r) { out = pairs(static_cast<const redisReply*>(r), 0); });
    return out;
}

std::optional<RankWindow> RedisRanks::around(const std::string& board, std::int64_t player, int span) {
    std::optional<RankWindow> out;
    script(board, kAround, {std::to_string(player), std::to_string(span)}, [&](const void* raw) {
        const auto* r = static_cast<const redisReply*>(raw);
        // An empty array means that the player has no entry. Otherwise two positions lead, counted
        // from 0 where ranks count from 1, and the pairs start at element 2.
        if (r->type != REDIS_REPLY_ARRAY || r->elements < 2) return;
        out = RankWindow{r->element[0]->integer + 1, r->element[1]->integer + 1, pairs(r, 2)};
    });
    return out;
}
