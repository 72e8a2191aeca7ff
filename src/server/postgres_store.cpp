/*
 * Keeps players, bests, games, backups and codes in PostgreSQL, running prepared statements over
 * pooled connections. Each operation goes through with_connection, which leases a connection and
 * turns libpqxx failures into StoreUnavailable. Single statements run in a nontransaction and take
 * effect at once; steps that must hold together share a transaction, which is rolled back unless
 * it reaches commit. When a Redis index is configured, a new best is committed first and then
 * applied to the index, and rankings take their order from the index and their details from
 * PostgreSQL. Index calls are made with no lease held, because the index's loader takes one of its
 * own.
 */
#include "server/postgres_store.hpp"

#include <chrono>
#include <unordered_map>
#include <utility>

#include <pqxx/pqxx>

#include "server/redis_ranks.hpp"
#include "server/secrets.hpp"

namespace {

// The schema, one step a version, as in the embedded store; two instances starting at
// once take turns through an advisory lock.
const std::vector<std::pair<int, const char*>> kMigrations = {
    {1,
     "CREATE TABLE players (id BIGSERIAL PRIMARY KEY, token_hash BYTEA NOT NULL UNIQUE, name TEXT,"
     "  created TIMESTAMPTZ NOT NULL DEFAULT now());"
     "CREATE SEQUENCE best_order;"
     "CREATE TABLE bests (board TEXT NOT NULL, player BIGINT NOT NULL REFERENCES players (id),"
     "  result BIGINT NOT NULL, tie BIGINT NOT NULL, day TEXT NOT NULL, PRIMARY KEY (board, player));"
     "CREATE INDEX bests_by_rank ON bests (board, result, tie);"
     "CREATE TABLE achievements (player BIGINT NOT NULL REFERENCES players (id), id TEXT NOT NULL,"
     "  percent DOUBLE PRECISION NOT NULL, first_earned TEXT NOT NULL, PRIMARY KEY (player, id));"
     "CREATE TABLE kept_answers (key BYTEA PRIMARY KEY, status INTEGER NOT NULL, body BYTEA NOT NULL,"
     "  created BIGINT NOT NULL);"
     "CREATE INDEX kept_answers_by_age ON kept_answers (created);"},
    {2,
     // The verified game of each best, with its replay; the tickets spent, until they
     // expire; the server's own secret when none is set.
     "CREATE TABLE games (id BIGSERIAL PRIMARY KEY, board TEXT NOT NULL, player BIGINT NOT NULL,"
     "  replay BYTEA NOT NULL, freezer BIGINT NOT NULL, popper BIGINT NOT NULL, booster BIGINT NOT NULL,"
     "  UNIQUE (board, player));"
     "CREATE TABLE spent_tickets (id TEXT PRIMARY KEY, expires BIGINT NOT NULL);"
     "CREATE INDEX spent_tickets_by_expiry ON spent_tickets (expires);"
     "CREATE TABLE server_secret (only_one INTEGER PRIMARY KEY CHECK (only_one = 1), secret BYTEA NOT NULL);"},
    {3,
     // Each player's last backup, and the codes that move an account to another device,
     // kept a day past their expiry once spent, so that a spent code is told from a wrong one.
     "CREATE TABLE backups (player BIGINT PRIMARY KEY REFERENCES players (id), progress TEXT NOT NULL,"
     "  saved BIGINT NOT NULL);"
     "CREATE TABLE move_codes (code_hash BYTEA PRIMARY KEY, player BIGINT NOT NULL REFERENCES players (id),"
     "  expires BIGINT NOT NULL, spent BIGINT NOT NULL DEFAULT 0);"  // CodeState
     "CREATE INDEX move_codes_by_player ON move_codes (player);"
     "CREATE INDEX move_codes_by_expiry ON move_codes (expires);"},
};
constexpr long long kMigrationLock = 0x5357'4d49'4752;  // any number, the same in every instance

// read_row reads these columns by position, so the two must change together. The LEFT JOIN keeps
// bests that have no stored game; their last four columns are null. The trailing space lets a
// WHERE clause be appended.
const char* const kRow =
    "SELECT b.player, p.name, b.result, b.day, g.id, g.freezer, g.popper, g.booster FROM bests b"
    " JOIN players p ON p.id = b.player LEFT JOIN games g ON g.board = b.board AND g.player = b.player ";
// Prepared by name on each new connection. A best's tie is a negated sequence number, so result
// and tie both sort downwards and one row comparison finds who is ahead: with equal results, tie
// -7 (posted first) beats -9. Outside SQL the positive number is used, hence the -tie in RETURNING
// and in "entries". "post_result" returns no row when the new result is equal or lower. In
// move_codes, spent is 0 for an open code, 1 once it has moved an account and 2 once a newer code
// replaced it. In kept_answers, status 0 marks a claim without an answer yet.
const std::vector<std::pair<const char*, std::string>> kStatements = {
    {"create_player", "INSERT INTO players (token_hash) VALUES ($1) RETURNING id"},
    {"find_player", "SELECT id, token_hash FROM players WHERE token_hash = $1"},
    {"set_name", "UPDATE players SET name = $2 WHERE id = $1"},
    {"post_result",
     "INSERT INTO bests (board, player, result, tie, day) VALUES ($1, $2, $3, -nextval('best_order'), $4)"
     " ON CONFLICT (board, player) DO UPDATE SET result = excluded.result, tie = excluded.tie, day = excluded.day"
     " WHERE bests.result < excluded.result RETURNING -tie"},
    {"top", kRow + std::string("WHERE b.board = $1 ORDER BY b.result DESC, b.tie DESC LIMIT $2")},
    {"standing", "SELECT result, tie FROM bests WHERE board = $1 AND player = $2"},
    {"count_above", "SELECT count(*) FROM bests WHERE board = $1 AND (result, tie) > ($2, $3)"},
    {"above", kRow + std::string("WHERE b.board = $1 AND (b.result, b.tie) > ($2, $3) ORDER BY b.result, b.tie LIMIT $4")},
    {"from", kRow + std::string("WHERE b.board = $1 AND (b.result, b.tie) <= ($2, $3)"
                                " ORDER BY b.result DESC, b.tie DESC LIMIT $4")},
    {"rows_of", kRow + std::string("WHERE b.board = $1 AND b.player = ANY ($2::bigint[])")},
    {"entries", "SELECT player, -tie, result FROM bests WHERE board = $1 AND player > $2 ORDER BY player LIMIT $3"},
    {"post_achievement",
     "INSERT INTO achievements (player, id, percent, first_earned) VALUES ($1, $2, $3, $4)"
     " ON CONFLICT (player, id) DO UPDATE SET percent = greatest(achievements.percent, excluded.percent)"},
    {"achievements", "SELECT id, percent, first_earned FROM achievements WHERE player = $1 ORDER BY first_earned, id"},
    {"forget_keys", "DELETE FROM kept_answers WHERE created < $1 OR (status = 0 AND created < $2)"},
    {"claim_key",
     "INSERT INTO kept_answers (key, status, body, created) VALUES ($1, 0, '', $2) ON CONFLICT DO NOTHING RETURNING 1"},
    {"kept_answer", "SELECT status, body FROM kept_answers WHERE key = $1"},
    {"keep_answer", "UPDATE kept_answers SET status = $2, body = $3 WHERE key = $1"},
    {"release_key", "DELETE FROM kept_answers WHERE key = $1"},
    {"forget_tickets", "DELETE FROM spent_tickets WHERE expires < $1"},
    {"spend_ticket", "INSERT INTO spent_tickets (id, expires) VALUES ($1, $2) ON CONFLICT DO NOTHING RETURNING 1"},
    {"ticket_spent", "SELECT 1 FROM spent_tickets WHERE id = $1"},
    {"forget_game", "DELETE FROM games WHERE board = $1 AND player = $2"},
    {"keep_game", "INSERT INTO games (board, player, replay, freezer, popper, booster) VALUES ($1, $2, $3, $4, $5, $6)"},
    {"replay", "SELECT replay FROM games WHERE id = $1"},
    {"keep_secret", "INSERT INTO server_secret (only_one, secret) VALUES (1, $1) ON CONFLICT DO NOTHING"},
    {"secret", "SELECT secret FROM server_secret WHERE only_one = 1"},
    {"keep_backup",
     "INSERT INTO backups (player, progress, saved) VALUES ($1, $2, $3)"
     " ON CONFLICT (player) DO UPDATE SET progress = excluded.progress, saved = excluded.saved"},
    {"forget_codes", "DELETE FROM move_codes WHERE expires < $1"},
    {"spend_codes_of", "UPDATE move_codes SET spent = 2 WHERE player = $1 AND spent = 0"},
    {"keep_code", "INSERT INTO move_codes (code_hash, player, expires) VALUES ($1, $2, $3)"},
    {"find_code", "SELECT code_hash, player, expires, spent FROM move_codes WHERE code_hash = $1 FOR UPDATE"},
    {"spend_code", "UPDATE move_codes SET spent = 1 WHERE code_hash = $1"},
    {"move_token", "UPDATE players SET token_hash = $2 WHERE id = $1 RETURNING name"},
    {"backup", "SELECT progress FROM backups WHERE player = $1"},
};

// Bytes as a bytea literal ("\x0a1b..."), and back from bytea's hex output.
std::string bytea(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out = "\\x";
    // Unsigned, so that bytes above 127 shift to a digit index from 0 to 15 rather than a negative
    // one.
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Understands only the hex form, so the session's bytea_output must stay at hex, PostgreSQL's
// default.
std::string from_bytea(const std::string& text) {
    std::string out;
    // Takes lower-case digits only, which is what PostgreSQL writes.
    const auto value = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    // Starts at 2 to skip the "\x". For "\x0a1b" the pairs give 0*16+10 = 10 and 1*16+11 = 27; a
    // bare "\x" gives an empty string.
    for (std::size_t i = 2; i + 1 < text.size(); i += 2)
        out += static_cast<char>(value(text[i]) * 16 + value(text[i + 1]));
    return out;
}

// Expects a row selected with kRow. The rank isn't in the row, so the caller supplies it.
StoredRow read_row(const pqxx::row& r, std::int64_t rank) {
    StoredRow row;
    row.rank = rank;
    row.player = r[0].as<std::int64_t>();
    // The name is null until the player sets one; the field then keeps its default.
    if (!r[1].is_null()) row.name = r[1].as<std::string>();
    row.result = r[2].as<std::int64_t>();
    row.day = r[3].as<std::string>();
    // games.id is null when the join found no game, and the three counts are then null too, so
    // none of them may be converted.
    if (!r[4].is_null()) {
        row.replay = r[4].as<std::int64_t>();
        row.used = {r[5].as<std::int64_t>(), r[6].as<std::int64_t>(), r[7].as<std::int64_t>()};
    }
    return row;
}

// The parameter is added in URI syntax, with "&" when the URI already has a query; a key=value
// connection string would be spoiled by it.
std::string with_timeout(const std::string& uri) {
    // A stopped PostgreSQL is told within a second, not after the kernel's minutes.
    return uri + (uri.find('?') == std::string::npos ? "?" : "&") + "connect_timeout=1";
}

}  // namespace

// The header only declares this type, which keeps pqxx out of every file that includes it.
struct PostgresStore::Pooled {
    explicit Pooled(const std::string& uri) : c(uri) {}
    pqxx::connection c;
};

// The value returned is whatever `work` returns. Each call takes a lease of its own, so calling
// this from inside `work` would need a second connection and, with a pool of one, would wait until
// the pool gives up.
template <class Work>
auto PostgresStore::with_connection(Work&& work) {
    Pool<Pooled>::Lease c(*pool_);
    try {
        return work(c->c);
    } catch (const pqxx::broken_connection& e) {
        // Unwinding has already destroyed the transaction that `work` opened, so nothing refers to
        // the connection when it is closed here.
        c.discard();
        throw StoreUnavailable(std::string("postgres: the connection broke: ") + e.what());
    } catch (const pqxx::sql_error& e) {
        // PostgreSQL refused a statement but the connection still works, so it goes back to the
        // pool. This handler must stand before the one for pqxx::failure, its base class, which
        // discards the connection.
        throw StoreUnavailable(std::string("postgres: ") + e.what());
    } catch (const pqxx::failure& e) {
        c.discard();
        throw StoreUnavailable(std::string("postgres: ") + e.what());
    }
}

PostgresStore::PostgresStore(const std::string& uri, int connections, const std::string& redis_host,
                             unsigned short redis_port)
    : pool_(std::make_unique<Pool<Pooled>>(
          "postgres", connections, std::chrono::seconds(1),
          [uri] {
              // Runs whenever the pool needs a new connection, long after the constructor has
              // returned, so `uri` is captured by copy.
              try {
                  auto made = std::make_unique<Pooled>(with_timeout(uri));
                  // Set for the whole session, in milliseconds: a statement that runs longer than
                  // a second is cancelled and surfaces as StoreUnavailable.
                  pqxx::nontransaction(made->c).exec("SET statement_timeout = 1000");
                  for (const auto& [name, sql] : kStatements) made->c.prepare(name, sql);
                  return made;
              } catch (const std::exception& e) {
                  throw StoreUnavailable(std::string("postgres: cannot connect: ") + e.what());
              }
          },
          [](const Pooled& p) { return p.c.is_open(); })) {
    with_connection([](pqxx::connection& c) {
        pqxx::work w(c);
        // Waiting for another instance's migration, or building an index, may take longer than the
        // session's one second. LOCAL ends the exemption with this transaction.
        w.exec("SET LOCAL statement_timeout = 0");
        // Held until the transaction ends. An instance that waited here then finds the versions
        // the first one recorded and skips those steps. It comes before the CREATE TABLE below,
        // since two of those at once can collide even with IF NOT EXISTS.
        w.exec("SELECT pg_advisory_xact_lock(" + std::to_string(kMigrationLock) + ")");
        w.exec("CREATE TABLE IF NOT EXISTS schema_versions (version INTEGER PRIMARY KEY,"
               " applied TIMESTAMPTZ NOT NULL DEFAULT now())");
        for (const auto& [version, sql] : kMigrations) {
            if (!w.exec_params("SELECT 1 FROM schema_versions WHERE version = $1", version).empty()) continue;
            // A step holds several statements, which PostgreSQL accepts in one plain exec but not
            // in a prepared or parameterised one. The step and its version row commit together, so
            // a failure leaves neither behind.
            w.exec(sql);
            w.exec_params("INSERT INTO schema_versions (version) VALUES ($1)", version);
        }
        w.commit();
        return 0;
    });
    // The loader reads one page of a board in order of player id; passing the last id of a page as
    // `after` gives the next. It captures `this` and uses pool_, which is declared before ranks_
    // and so outlives it.
    if (!redis_host.empty())
        ranks_ = std::make_unique<RedisRanks>(
            redis_host, redis_port, connections, [this](const std::string& board, std::int64_t after, int limit) {
                return with_connection([&](pqxx::connection& c) {
                    std::vector<RankEntry> out;
                    for (const auto& r : pqxx::nontransaction(c).exec_prepared("entries", board, after, limit))
                        out.push_back({r[0].as<std::int64_t>(), r[1].as<std::int64_t>(), r[2].as<std::int64_t>()});
                    return out;
                });
            });
}

// Defined here because destroying the two unique_ptrs needs the full types of Pooled and
// RedisRanks, which the header only declares.
PostgresStore::~PostgresStore() = default;

std::int64_t PostgresStore::create_player(const std::string& token_hash) {
    return with_connection([&](pqxx::connection& c) {
        return pqxx::nontransaction(c).exec_prepared1("create_player", bytea(token_hash))[0].as<std::int64_t>();
    });
}

// Hands back the stored hash as raw bytes beside the id; nullopt means that no player has this
// token.
std::optional<PlayerKey> PostgresStore::find_player(const std::string& token_hash) {
    return with_connection([&](pqxx::connection& c) -> std::optional<PlayerKey> {
        const pqxx::result r = pqxx::nontransaction(c).exec_prepared("find_player", bytea(token_hash));
        if (r.empty()) return std::nullopt;
        return PlayerKey{r[0][0].as<std::int64_t>(), from_bytea(r[0][1].as<std::string>())};
    });
}

// An id that matches no player changes nothing and isn't reported.
void PostgresStore::set_name(std::int64_t player, const std::string& name) {
    with_connection([&](pqxx::connection& c) { return pqxx::nontransaction(c).exec_prepared("set_name", player, name); });
}

bool PostgresStore::post_result(const std::string& board, std::int64_t player, std::int64_t result,
                                const std::string& day) {
    const std::optional<std::int64_t> order = with_connection([&](pqxx::connection& c) -> std::optional<std::int64_t> {
        const pqxx::result r = pqxx::nontransaction(c).exec_prepared("post_result", board, player, result, day);
        // No row means the board already holds an equal or better result for this player, so the
        // old best and its place among ties stand.
        if (r.empty()) return std::nullopt;
        return r[0][0].as<std::int64_t>();
    });
    if (!order) return false;
    // The order comes from the statement that stored the best, so the index breaks ties exactly as
    // the database does.
    if (ranks_) ranks_->apply(board, {player, *order, result});
    return true;
}

// Gives nullopt when the ticket was already spent, false when the game counted but was no new
// best, and true for a new best. `order` is read only after with_connection returns, that is,
// after the commit succeeded.
std::optional<bool> PostgresStore::post_game(const GamePost& post) {
    std::optional<std::int64_t> order;
    const bool spent = with_connection([&](pqxx::connection& c) {
        pqxx::work t(c);
        t.exec_prepared("forget_tickets", post.now);
        // The insert is the test: of two posts with one ticket, the second waits for the first to
        // finish, then gets no row. Returning without a commit also undoes the clean-up above.
        if (t.exec_prepared("spend_ticket", post.ticket, post.ticket_expires).empty()) return false;
        const pqxx::result r = t.exec_prepared("post_result", post.board, post.player, post.result, post.day);
        if (!r.empty()) {
            order = r[0][0].as<std::int64_t>();
            // games allows one row per board and player, so the old one must go first. The new row
            // gets a new id, and the replay id of the replaced game finds nothing from then on.
            t.exec_prepared("forget_game", post.board, post.player);
            t.exec_prepared("keep_game", post.board, post.player, bytea(post.replay), post.used[0], post.used[1],
                            post.used[2]);
        }
        // Reached without a new best as well, so that such a game uses up its ticket too.
        t.commit();
        return true;
    });
    if (!spent) return std::nullopt;
    if (order && ranks_) ranks_->apply(post.board, {post.player, *order, post.result});
    return order.has_value();
}

// Only looks. Another post may spend the ticket right after, so post_game's own insert is what
// decides.
bool PostgresStore::ticket_spent(const std::string& ticket) {
    return with_connection([&](pqxx::connection& c) { return !pqxx::nontransaction(c).exec_prepared("ticket_spent", ticket).empty(); });
}

std::optional<std::string> PostgresStore::replay(std::int64_t id) {
    return with_connection([&](pqxx::connection& c) -> std::optional<std::string> {
        const pqxx::result r = pqxx::nontransaction(c).exec_prepared("replay", id);
        if (r.empty()) return std::nullopt;
        return from_bytea(r[0][0].as<std::string>());
    });
}

// The first candidate stored wins and later inserts do nothing. Reading the row back gives every
// instance that same secret, whichever candidate it brought.
std::string PostgresStore::keep_secret(const std::string& candidate) {
    return with_connection([&](pqxx::connection& c) {
        pqxx::work t(c);
        t.exec_prepared("keep_secret", bytea(candidate));
        std::string secret = from_bytea(t.exec_prepared1("secret")[0].as<std::string>());
        t.commit();
        return secret;
    });
}

void PostgresStore::keep_backup(std::int64_t player, const std::string& progress, std::int64_t now) {
    with_connection([&](pqxx::connection& c) { return pqxx::nontransaction(c).exec_prepared("keep_backup", player, progress, now); });
}

void PostgresStore::keep_move_code(std::int64_t player, const std::string& code_hash, std::int64_t expires,
                                   std::int64_t now) {
    with_connection([&](pqxx::connection& c) {
        pqxx::work t(c);
        // Codes stay for kSpentCodeSeconds past their expiry, so that a late try can be told from
        // a wrong code.
        t.exec_prepared("forget_codes", now - kSpentCodeSeconds);
        // Must come before the new code is stored, or it would be marked as replaced along with
        // the older ones.
        t.exec_prepared("spend_codes_of", player);
        t.exec_prepared("keep_code", bytea(code_hash), player, expires);
        t.commit();
        return 0;
    });
}

// Moves the account behind the code to the claimer's new token, all in one transaction. The early
// returns leave without a commit, so a refused code changes nothing. The claimer's own account is
// only compared with the code's, not altered.
MovedAccount PostgresStore::spend_move_code(const std::string& code_hash, std::int64_t claimer,
                                            const std::string& new_token_hash, std::int64_t now) {
    return with_connection([&](pqxx::connection& c) {
        pqxx::work t(c);
        MovedAccount moved;
        // FOR UPDATE locks the code's row until the transaction ends, so a second claim at the
        // same time waits and then sees it as spent.
        const pqxx::result found = t.exec_prepared("find_code", bytea(code_hash));
        if (found.empty() || !same_secret(from_bytea(found[0][0].as<std::string>()), code_hash)) return moved;
        moved.player = found[0][1].as<std::int64_t>();
        moved.outcome = code_outcome(found[0][3].as<std::int64_t>(), found[0][2].as<std::int64_t>(), now, moved.player == claimer);
        if (moved.outcome != MovedAccount::Outcome::moved) return moved;
        t.exec_prepared("spend_code", bytea(code_hash));
        // Replaces the account's only token hash: the old device's token no longer finds a player
        // once this commits.
        const pqxx::result name = t.exec_prepared("move_token", moved.player, bytea(new_token_hash));
        if (!name.empty() && !name[0][0].is_null()) moved.name = name[0][0].as<std::string>();
        const pqxx::result backup = t.exec_prepared("backup", moved.player);
        if (!backup.empty()) moved.progress = backup[0][0].as<std::string>();
        t.commit();
        return moved;
    });
}

// `ranked` holds pairs of player and result, best first, as the index gave them; ranks count up
// from `first`, so three pairs from 4 get 4, 5 and 6.
std::vector<StoredRow> PostgresStore::rows_of(const std::string& board,
                                             const std::vector<std::pair<std::int64_t, std::int64_t>>& ranked,
                                             std::int64_t first) {
    std::vector<StoredRow> rows;
    if (ranked.empty()) return rows;
    std::string ids = "{";
    // Builds a PostgreSQL array literal such as {3,9,4}; a size above 1 means an id already
    // follows the brace.
    for (const auto& [player, result] : ranked) ids += (ids.size() > 1 ? "," : "") + std::to_string(player);
    ids += "}";
    std::unordered_map<std::int64_t, StoredRow> found;
    with_connection([&](pqxx::connection& c) {
        // ANY returns rows in no promised order, so they are gathered by player and put in ranked
        // order below. The rank 0 is a placeholder.
        for (const auto& r : pqxx::nontransaction(c).exec_prepared("rows_of", board, ids))
            found.emplace(r[0].as<std::int64_t>(), read_row(r, 0));
        return 0;
    });
    std::int64_t rank = first;
    for (const auto& [player, result] : ranked) {
        // A player the index knows but the query didn't find still gets a row, without name or
        // game, so the ranks have no gap.
        StoredRow row = found.count(player) ? found[player] : StoredRow{};
        row.player = player;
        row.result = result;  // as ranked, so that the rows agree with their ranks
        row.rank = rank++;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<StoredRow> PostgresStore::top(const std::string& board, int limit) {
    if (ranks_) return rows_of(board, ranks_->top(board, limit), 1);
    return with_connection([&](pqxx::connection& c) {
        std::vector<StoredRow> rows;
        for (const auto& r : pqxx::nontransaction(c).exec_prepared("top", board, limit))
            rows.push_back(read_row(r, static_cast<std::int64_t>(rows.size()) + 1));
        return rows;
    });
}

// With a span of 0 the window is the player's own row alone, or empty when the player has no best
// on the board.
std::optional<StoredRow> PostgresStore::me(const std::string& board, std::int64_t player) {
    auto rows = around(board, player, 0);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::vector<StoredRow> PostgresStore::around(const std::string& board, std::int64_t player, int span) {
    if (ranks_) {
        const auto window = ranks_->around(board, player, span);
        return window ? rows_of(board, window->rows, window->first) : std::vector<StoredRow>{};
    }
    return with_connection([&](pqxx::connection& c) {
        std::vector<StoredRow> rows;
        // One snapshot for all the queries below: a best posted between the count and the lists
        // would otherwise shift rows against their ranks.
        pqxx::transaction<pqxx::repeatable_read, pqxx::read_only> t(c);
        const pqxx::result at = t.exec_prepared("standing", board, player);
        if (at.empty()) return rows;
        const auto result = at[0][0].as<std::int64_t>(), tie = at[0][1].as<std::int64_t>();
        // Ties are unique, so the count of better rows plus one is an exact rank.
        const auto rank = t.exec_prepared1("count_above", board, result, tie)[0].as<std::int64_t>() + 1;
        // These come nearest first, so each goes in front of the last. At rank 5 with a span of 2,
        // the first gets 5-1-0 = 4 and the second 5-1-1 = 3. Near the top the query simply returns
        // fewer.
        for (const auto& r : t.exec_prepared("above", board, result, tie, span))
            rows.insert(rows.begin(), read_row(r, rank - 1 - static_cast<std::int64_t>(rows.size())));
        std::int64_t next = rank;
        // The player's own row comes first in this list, hence span + 1: in the same example,
        // ranks 5, 6 and 7.
        for (const auto& r : t.exec_prepared("from", board, result, tie, span + 1)) rows.push_back(read_row(r, next++));
        t.commit();
        return rows;
    });
}

// A repeated post keeps the higher percent and the first time: 70 and then 40 leaves 70, and `now`
// is stored only when the row is new.
void PostgresStore::post_achievement(std::int64_t player, const std::string& id, double percent,
                                     const std::string& now) {
    with_connection([&](pqxx::connection& c) {
        return pqxx::nontransaction(c).exec_prepared("post_achievement", player, id, percent, now);
    });
}

std::vector<StoredAchievement> PostgresStore::achievements(std::int64_t player) {
    return with_connection([&](pqxx::connection& c) {
        std::vector<StoredAchievement> out;
        for (const auto& r : pqxx::nontransaction(c).exec_prepared("achievements", player))
            out.push_back({r[0].as<std::string>(), r[1].as<double>(), r[2].as<std::string>()});
        return out;
    });
}

// Gives nullopt when the caller now owns the key and must answer the request; otherwise the kept
// answer, where status 0 means that another call is still working on it.
std::optional<KeptAnswer> PostgresStore::claim_key(const std::string& key, std::int64_t now,
                                                   std::int64_t expired_before, std::int64_t abandoned_before) {
    return with_connection([&](pqxx::connection& c) -> std::optional<KeptAnswer> {
        // Not a joint transaction: the claim must be visible to other instances at once, not when
        // the request is done.
        pqxx::nontransaction t(c);
        // Runs before the claim, so that an expired key, or one whose claimer stopped without
        // answering, can be claimed afresh.
        t.exec_prepared("forget_keys", expired_before, abandoned_before);
        if (!t.exec_prepared("claim_key", bytea(key), now).empty()) return std::nullopt;
        const pqxx::result r = t.exec_prepared("kept_answer", bytea(key));
        if (r.empty()) return KeptAnswer{0, ""};  // given up this moment: still under way
        return KeptAnswer{r[0][0].as<int>(), from_bytea(r[0][1].as<std::string>())};
    });
}

// Only updates: if the claim has been cleared away meanwhile, nothing is stored.
void PostgresStore::keep_answer(const std::string& key, const KeptAnswer& answer) {
    with_connection([&](pqxx::connection& c) {
        return pqxx::nontransaction(c).exec_prepared("keep_answer", bytea(key), answer.status, bytea(answer.body));
    });
}

// Deleting the row lets a later request with the same key claim it and run again.
void PostgresStore::release_key(const std::string& key) {
    with_connection([&](pqxx::connection& c) { return pqxx::nontransaction(c).exec_prepared("release_key", bytea(key)); });
}
