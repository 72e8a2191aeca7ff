/*
 * Keeps players, bests, games, codes and answers in SQLite, reached through a pool of connections
 * that each cache their prepared statements. A write takes write_mu_ first, then a Lease, then a
 * Transaction if it has several steps; being destroyed in reverse, the rollback runs while the
 * connection is still held, and the lock goes last. A read takes a Lease alone. A new best goes to
 * the rank index only after its commit, and `around` asks that index for places before it fetches
 * the rows from the file.
 */
#include "server/sqlite_store.hpp"

#include "server/rank_index.hpp"
#include "server/secrets.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <sqlite3.h>

namespace {

// The schema, one step a version. A step that ran is never run again, so the list only
// grows: a change of schema is a new step at its end.
const std::vector<std::pair<int, const char*>> kMigrations = {
    {1,
     "CREATE TABLE players (id INTEGER PRIMARY KEY, token_hash BLOB NOT NULL UNIQUE, name TEXT,"
     "  created TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')));"
     // A player's best on a board. `tie` is minus the order in which bests were set, so
     // that of two equal results the earlier one sorts first when both sort descending.
     "CREATE TABLE bests (board TEXT NOT NULL, player INTEGER NOT NULL REFERENCES players (id),"
     "  result INTEGER NOT NULL, tie INTEGER NOT NULL, day TEXT NOT NULL, PRIMARY KEY (board, player));"
     "CREATE INDEX bests_by_rank ON bests (board, result, tie);"
     "CREATE TABLE counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
     "INSERT INTO counters VALUES ('bests', 0);"
     "CREATE TABLE achievements (player INTEGER NOT NULL REFERENCES players (id), id TEXT NOT NULL,"
     "  percent REAL NOT NULL, first_earned TEXT NOT NULL, PRIMARY KEY (player, id));"
     "CREATE TABLE kept_answers (key BLOB PRIMARY KEY, status INTEGER NOT NULL, body BLOB NOT NULL,"
     "  created INTEGER NOT NULL);"
     "CREATE INDEX kept_answers_by_age ON kept_answers (created);"},
    {2,
     // The verified game of each best, with its replay; the tickets spent, until they
     // expire; the server's own secret when none is set.
     "CREATE TABLE games (id INTEGER PRIMARY KEY, board TEXT NOT NULL, player INTEGER NOT NULL,"
     "  replay BLOB NOT NULL, freezer INTEGER NOT NULL, popper INTEGER NOT NULL, booster INTEGER NOT NULL,"
     "  UNIQUE (board, player));"
     "CREATE TABLE spent_tickets (id TEXT PRIMARY KEY, expires INTEGER NOT NULL);"
     "CREATE INDEX spent_tickets_by_expiry ON spent_tickets (expires);"
     "CREATE TABLE server_secret (only INTEGER PRIMARY KEY CHECK (only = 1), secret BLOB NOT NULL);"},
    {3,
     // Each player's last backup, and the codes that move an account to another device,
     // kept a day past their expiry once spent, so that a spent code is told from a wrong one.
     "CREATE TABLE backups (player INTEGER PRIMARY KEY REFERENCES players (id), progress TEXT NOT NULL,"
     "  saved INTEGER NOT NULL);"
     "CREATE TABLE move_codes (code_hash BLOB PRIMARY KEY, player INTEGER NOT NULL REFERENCES players (id),"
     "  expires INTEGER NOT NULL, spent INTEGER NOT NULL DEFAULT 0);"  // CodeState
     "CREATE INDEX move_codes_by_player ON move_codes (player);"
     "CREATE INDEX move_codes_by_expiry ON move_codes (expires);"},
};

// The message belongs to the connection's latest call, so this has to run before another call on
// `db`, the reset in ~Statement included.
[[noreturn]] void fail(sqlite3* db, std::string_view what) {
    throw StoreUnavailable("sqlite: " + std::string(what) + ": " + sqlite3_errmsg(db));
}

// A prepared statement of a connection's cache, bound for one use and reset after it.
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* s) : db_(db), s_(s) {}
    // A cached statement left on a row would keep its read of the database open, and the next bind
    // on it would fail as misuse. The result of the reset is ignored: it only repeats an error
    // that step has already thrown.
    ~Statement() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    // A copy would reset the shared statement a second time, perhaps in the middle of its next
    // use. prepare can still return one by value, as it is built in place.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, columns from 0. A plain int fits this overload and the double one
    // equally well and does not compile, hence the std::int64_t{...} at some calls.
    Statement& bind(int i, std::int64_t v) {
        check(sqlite3_bind_int64(s_, i, v));
        return *this;
    }
    Statement& bind(int i, double v) {
        check(sqlite3_bind_double(s_, i, v));
        return *this;
    }
    Statement& bind(int i, std::string_view text) {
        // SQLITE_TRANSIENT has SQLite copy the bytes, so the argument need not outlive the call. A
        // view whose data pointer is null would bind NULL rather than an empty text.
        check(sqlite3_bind_text(s_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind_blob(int i, std::string_view bytes) {
        check(sqlite3_bind_blob(s_, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // Steps once: true with a row to read, false when done.
    bool step() {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // fail never returns, so no value is needed after it.
        fail(db_, "step");
    }
    void run() {
        // Runs to the end even if rows come back, since a statement has finished only at
        // SQLITE_DONE.
        while (step()) {
        }
    }
    std::int64_t integer(int col) const { return sqlite3_column_int64(s_, col); }
    double real(int col) const { return sqlite3_column_double(s_, col); }
    bool null(int col) const { return sqlite3_column_type(s_, col) == SQLITE_NULL; }
    std::string text(int col) const {
        // Read as a blob, which serves TEXT and BLOB columns alike and keeps NUL bytes. The
        // pointer is null for NULL and for an empty blob, so both give an empty string; where the
        // difference matters, ask null() first. The bytes are copied, as the pointer dies with the
        // next step or reset.
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s_, col));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, col))) : std::string();
    }

private:
    void check(int rc) const {
        if (rc != SQLITE_OK) fail(db_, "bind");
    }
    sqlite3* db_;
    sqlite3_stmt* s_;
};

// Column numbers follow the select list of STACKWELL_ROW_FROM and change with it. The rank is not
// in the query, so the caller gives it. The LEFT JOIN leaves g.id NULL for a best without a game,
// and then `replay` and `used` stay unset.
StoredRow read_row(const Statement& st, std::int64_t rank) {
    StoredRow row;
    row.rank = rank;
    row.player = st.integer(0);
    if (!st.null(1)) row.name = st.text(1);
    row.result = st.integer(2);
    row.day = st.text(3);
    if (!st.null(4)) {
        row.replay = st.integer(4);
        row.used = {st.integer(5), st.integer(6), st.integer(7)};
    }
    return row;
}

// The columns read_row reads, from bests b, players p and the game g of the best. (The
// connections cache statements by their text's address: each query is one string.)
#define STACKWELL_ROW_FROM                                                                          \
    "SELECT b.player, p.name, b.result, b.day, g.id, g.freezer, g.popper, g.booster FROM bests b" \
    " JOIN players p ON p.id = b.player LEFT JOIN games g ON g.board = b.board AND g.player = b.player"

}  // namespace

class SqliteStore::Connection {
public:
    explicit Connection(const std::filesystem::path& file) {
        // NOMUTEX leaves out SQLite's own lock on the connection, so two threads may not use one
        // at once; each method works through a Lease of its own.
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            // A failed open may still hand back a handle, and the destructor does not run for a
            // constructor that throws.
            sqlite3_close(db_);
            throw StoreUnavailable("sqlite: cannot open " + file.string() + ": " + why);
        }
        sqlite3_busy_timeout(db_, 5000);
        // WAL: readers never wait for the writer. NORMAL: a commit is written to the file
        // before the answer goes out, safe from a crash of the server; only a crash of
        // the machine may take the last commits back (syncing each one to the disk
        // would cost a few milliseconds a post).
        exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    }
    ~Connection() {
        // Statements go first: sqlite3_close refuses a connection that still has some and leaves
        // it open.
        for (auto& [sql, s] : cache_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs several statements in one string, which prepare cannot: it would compile the first and
    // pass over the rest.
    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // Copied before the free, as `error` is memory that SQLite allocated.
            const std::string why = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            throw StoreUnavailable("sqlite: " + why);
        }
    }

    // Compiles a query at its first use on this connection and reuses it after that. The key is
    // the pointer and not the text, so pass string literals only: a buffer reused for other SQL
    // would bring back the old statement. Two live Statements of one literal would share a cursor,
    // so let the first go before preparing it again. A failed compile leaves a null entry, and the
    // next call tries again.
    Statement prepare(const char* sql) {
        auto& s = cache_[sql];
        if (!s && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) fail(db_, sql);
        return Statement(db_, s);
    }

    // A write transaction, rolled back unless committed.
    class Transaction {
    public:
        // IMMEDIATE takes the write lock at the start. A plain BEGIN would take it at the first
        // write, and after a read that can fail at once as busy if another writer has committed in
        // between.
        explicit Transaction(Connection& c) : c_(c) { c_.exec("BEGIN IMMEDIATE"); }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        ~Transaction() {
            // Calls sqlite3_exec directly because exec throws, which a destructor must not do. A
            // COMMIT that failed leaves done_ false, so it is rolled back here as well.
            if (!done_) sqlite3_exec(c_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        void commit() {
            c_.exec("COMMIT");
            done_ = true;
        }

    private:
        Connection& c_;
        bool done_ = false;
    };

    void migrate() {
        // One transaction for all the steps: a failure leaves the schema as it was. A second
        // process starting on the same file waits at BEGIN and then finds the versions already
        // recorded.
        Transaction tx(*this);
        exec("CREATE TABLE IF NOT EXISTS schema_versions (version INTEGER PRIMARY KEY,"
             " applied TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')))");
        for (const auto& [version, sql] : kMigrations) {
            bool applied = false;
            {
                // In its own block, so that the query is reset before the step changes the schema
                // and before the next round prepares it again.
                Statement st = prepare("SELECT 1 FROM schema_versions WHERE version = ?1");
                applied = st.bind(1, std::int64_t{version}).step();
            }
            if (applied) continue;
            exec(sql);
            // Recorded in the same transaction as the step's SQL, so neither can be kept without
            // the other.
            prepare("INSERT INTO schema_versions (version) VALUES (?1)").bind(1, std::int64_t{version}).run();
        }
        tx.commit();
    }

private:
    sqlite3* db_ = nullptr;
    // Owns the statements; a Statement only borrows one.
    std::unordered_map<const char*, sqlite3_stmt*> cache_;
};

using Lease = Pool<SqliteStore::Connection>::Lease;

SqliteStore::SqliteStore(const std::filesystem::path& file, int connections) {
    std::error_code ec;
    // An error here is dropped, because opening the file then fails and says why.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    pool_ = std::make_unique<Pool<Connection>>(
        "sqlite", connections, std::chrono::seconds(5), [file] { return std::make_unique<Connection>(file); },
        [](const Connection&) { return true; });
    // Before any query on the tables, as prepare fails on a table that does not exist. The
    // temporary lease ends with this line.
    Lease(*pool_)->migrate();
    // Reads a board's bests for the index. The loader takes a connection itself, so the index
    // should not be asked while one is held. ranks_ is declared after pool_ and so destroyed
    // first, which means the loader cannot outlive the pool it uses.
    ranks_ = std::make_unique<RankIndex>([this](const std::string& board) {
        Lease c(*pool_);
        // -tie gives back the order: the eighth best ever set is stored with tie -8 and loaded as
        // 8, the same number that post_result passes to apply.
        Statement st = c->prepare("SELECT player, -tie, result FROM bests WHERE board = ?1");
        st.bind(1, board);
        std::vector<RankEntry> entries;
        while (st.step()) entries.push_back({st.integer(0), st.integer(1), st.integer(2)});
        return entries;
    });
}

// Defined here, where Connection and RankIndex are complete types; the header only declares them,
// and unique_ptr needs the whole type to delete it.
SqliteStore::~SqliteStore() = default;

std::int64_t SqliteStore::create_player(const std::string& token_hash) {
    std::lock_guard writing(write_mu_);
    Lease c(*pool_);
    // RETURNING gives the new id in the insert's own statement. `st` is destroyed before the lease
    // and the lock, so the insert is finished while both are held. A token hash already in the
    // table breaks the UNIQUE rule and throws.
    Statement st = c->prepare("INSERT INTO players (token_hash) VALUES (?1) RETURNING id");
    st.bind_blob(1, token_hash);
    if (!st.step()) throw StoreUnavailable("sqlite: no id for a new player");
    return st.integer(0);
}

std::optional<PlayerKey> SqliteStore::find_player(const std::string& token_hash) {
    Lease c(*pool_);
    Statement st = c->prepare("SELECT id, token_hash FROM players WHERE token_hash = ?1");
    if (!st.bind_blob(1, token_hash).step()) return std::nullopt;
    // The hash comes back as stored, beside the id. Once spend_move_code has replaced a player's
    // hash, the old one finds nobody here.
    return PlayerKey{st.integer(0), st.text(1)};
}

void SqliteStore::set_name(std::int64_t player, const std::string& name) {
    std::lock_guard writing(write_mu_);
    Lease c(*pool_);
    // An unknown player changes no row and raises no error.
    c->prepare("UPDATE players SET name = ?2 WHERE id = ?1").bind(1, player).bind(2, name).run();
}

namespace {

// Keeps `result` as the player's best if it beats the one kept, within the caller's
// transaction; returns the order it was set in when it did (for the rank index, once
// committed).
std::optional<std::int64_t> keep_best(SqliteStore::Connection& c, const std::string& board, std::int64_t player,
                                      std::int64_t result, const std::string& day) {
    {
        Statement st = c.prepare("SELECT result FROM bests WHERE board = ?1 AND player = ?2");
        // An equal result does not replace the best: with 900 kept, a post of 900 stops here and
        // one of 901 goes on. Nothing has been written yet at this point.
        if (st.bind(1, board).bind(2, player).step() && st.integer(0) >= result) return std::nullopt;
    }
    std::int64_t order = 0;
    {
        // One counter serves all boards and rises inside the caller's transaction, so a rollback
        // takes the number back. The block resets the statement, since a COMMIT fails while a
        // writing statement is still open.
        Statement st = c.prepare("UPDATE counters SET value = value + 1 WHERE name = 'bests' RETURNING value");
        if (!st.step()) throw StoreUnavailable("sqlite: the counter of bests is missing");
        order = st.integer(0);
    }
    // An improved best takes a new tie as well as a new result. If one player reaches 900 at order
    // 7 and another at order 8, their ties are -7 and -8, and the descending sort puts the first
    // player ahead.
    c.prepare("INSERT INTO bests (board, player, result, tie, day) VALUES (?1, ?2, ?3, ?4, ?5)"
              " ON CONFLICT (board, player) DO UPDATE SET result = excluded.result, tie = excluded.tie, day = excluded.day")
        .bind(1, board)
        .bind(2, player)
        .bind(3, result)
        .bind(4, -order)
        .bind(5, day)
        .run();
    return order;
}

}  // namespace

bool SqliteStore::post_result(const std::string& board, std::int64_t player, std::int64_t result,
                              const std::string& day) {
    std::optional<std::int64_t> order;
    {
        std::lock_guard writing(write_mu_);
        Lease c(*pool_);
        Connection::Transaction tx(*c);
        order = keep_best(*c, board, player, result, day);
        // Leaves without a commit; keep_best wrote nothing, so the rollback loses nothing.
        if (!order) return false;
        tx.commit();
    }
    // After the commit, because a failed one would leave the index ranking a result that the file
    // does not hold.
    ranks_->apply(board, {player, *order, result});
    return true;
}

// Gives nullopt if the ticket was already spent, false if the game counted but was no new best,
// and true if it was one.
std::optional<bool> SqliteStore::post_game(const GamePost& post) {
    std::optional<std::int64_t> order;
    {
        std::lock_guard writing(write_mu_);
        Lease c(*pool_);
        Connection::Transaction tx(*c);
        // Strictly earlier, so a ticket that expires at post.now itself is still remembered.
        c->prepare("DELETE FROM spent_tickets WHERE expires < ?1").bind(1, post.now).run();
        {
            // The test and the spending are one statement: a ticket already in the table
            // conflicts, inserts nothing and returns no row. The early return then rolls back.
            Statement st = c->prepare(
                "INSERT INTO spent_tickets (id, expires) VALUES (?1, ?2) ON CONFLICT DO NOTHING RETURNING id");
            if (!st.bind(1, post.ticket).bind(2, post.ticket_expires).step()) return std::nullopt;
        }
        order = keep_best(*c, post.board, post.player, post.result, post.day);
        if (order) {
            // A new best is a new replay, under a new id: the old one is the player's no more.
            c->prepare("DELETE FROM games WHERE board = ?1 AND player = ?2").bind(1, post.board).bind(2, post.player).run();
            // The table allows one game for each board and player, so the delete has to come
            // first.
            c->prepare("INSERT INTO games (board, player, replay, freezer, popper, booster) VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
                .bind(1, post.board)
                .bind(2, post.player)
                .bind_blob(3, post.replay)
                .bind(4, post.used[0])
                .bind(5, post.used[1])
                .bind(6, post.used[2])
                .run();
        }
        // Commits without a new best too, so that the ticket stays spent.
        tx.commit();
    }
    if (order) ranks_->apply(post.board, {post.player, *order, post.result});
    return order.has_value();
}

// Only a look: it reserves nothing, and post_game decides. A ticket cleared after its expiry reads
// as not spent.
bool SqliteStore::ticket_spent(const std::string& ticket) {
    Lease c(*pool_);
    return c->prepare("SELECT 1 FROM spent_tickets WHERE id = ?1").bind(1, ticket).step();
}

std::optional<std::string> SqliteStore::replay(std::int64_t id) {
    Lease c(*pool_);
    Statement st = c->prepare("SELECT replay FROM games WHERE id = ?1");
    if (!st.bind(1, id).step()) return std::nullopt;
    return st.text(0);
}

std::string SqliteStore::keep_secret(const std::string& candidate) {
    std::lock_guard writing(write_mu_);
    Lease c(*pool_);
    Connection::Transaction tx(*c);
    // Only the first candidate is ever stored, as the table can hold a single row. Later calls
    // insert nothing and read the first one back, so every caller on this file gets the same
    // secret.
    c->prepare("INSERT INTO server_secret (only, secret) VALUES (1, ?1) ON CONFLICT DO NOTHING").bind_blob(1, candidate).run();
    std::string secret;
    {
        Statement st = c->prepare("SELECT secret FROM server_secret WHERE only = 1");
        if (!st.step()) throw StoreUnavailable("sqlite: the server's secret is missing");
        secret = st.text(0);
    }
    tx.commit();
    return secret;
}

void SqliteStore::keep_backup(std::int64_t player, const std::string& progress, std::int64_t now) {
    std::lock_guard writing(write_mu_);
    Lease c(*pool_);
    // One backup a player: a later one overwrites the earlier. A player id that does not exist
    // breaks the foreign key and throws.
    c->prepare("INSERT INTO backups (player, progress, saved) VALUES (?1, ?2, ?3)"
               " ON CONFLICT (player) DO UPDATE SET progress = excluded.progress, saved = excluded.saved")
        .bind(1, player)
        .bind(2, progress)
        .bind(3, now)
        .run();
}

void SqliteStore::keep_move_code(std::int64_t player, const std::string& code_hash, std::int64_t expires,
                                 std::int64_t now) {
    std::lock_guard writing(write_mu_);
    Lease c(*pool_);
    Connection::Transaction tx(*c);
    // A code that expires at 1000 is removed once `now` is past 1000 + kSpentCodeSeconds; until
    // then code_outcome can still say what became of it.
    c->prepare("DELETE FROM move_codes WHERE expires < ?1").bind(1, now - kSpentCodeSeconds).run();
    // Retires the player's unused codes, so that one at most can be spent. This runs before the
    // insert, as the new code starts at 0 and would be retired with them.
    c->prepare("UPDATE move_codes SET spent = 2 WHERE player = ?1 AND spent = 0").bind(1, player).run();
    c->prepare("INSERT INTO move_codes (code_hash, player, expires) VALUES (?1, ?2, ?3)")
        .bind_blob(1, code_hash)
        .bind(2, player)
        .bind(3, expires)
        .run();
    tx.commit();
}

MovedAccount SqliteStore::spend_move_code(const std::string& code_hash, std::int64_t claimer,
                                          const std::string& new_token_hash, std::int64_t now) {
    std::lock_guard writing(write_mu_);
    Lease c(*pool_);
    Connection::Transaction tx(*c);
    MovedAccount moved;
    {
        Statement st = c->prepare("SELECT code_hash, player, expires, spent FROM move_codes WHERE code_hash = ?1");
        // An unknown code returns `moved` just as it was constructed.
        if (!st.bind_blob(1, code_hash).step() || !same_secret(st.text(0), code_hash)) return moved;
        moved.player = st.integer(1);
        // The expiry is tested first and includes its own second: a code that expires at 1000
        // works at 999 and has expired at 1000, even if it was also spent. `player` is filled in
        // for refusals too, so callers should look at the outcome before using it.
        moved.outcome = code_outcome(st.integer(3), st.integer(2), now, moved.player == claimer);
    }
    if (moved.outcome != MovedAccount::Outcome::moved) return moved;
    // The spending and the new hash stand or fall together: if the hash is already another
    // player's, the update throws and the code stays unspent.
    c->prepare("UPDATE move_codes SET spent = 1 WHERE code_hash = ?1").bind_blob(1, code_hash).run();
    c->prepare("UPDATE players SET token_hash = ?2 WHERE id = ?1").bind(1, moved.player).bind_blob(2, new_token_hash).run();
    {
        Statement st = c->prepare("SELECT name FROM players WHERE id = ?1");
        // A player without a name, or below without a backup, leaves the field as it was
        // constructed.
        if (st.bind(1, moved.player).step() && !st.null(0)) moved.name = st.text(0);
    }
    {
        Statement st = c->prepare("SELECT progress FROM backups WHERE player = ?1");
        if (st.bind(1, moved.player).step()) moved.progress = st.text(0);
    }
    tx.commit();
    return moved;
}

std::vector<StoredRow> SqliteStore::top(const std::string& board, int limit) {
    Lease c(*pool_);
    // Sorts as the index bests_by_rank does, read from its end. SQLite takes a negative limit as
    // no limit.
    Statement st = c->prepare(
        STACKWELL_ROW_FROM " WHERE b.board = ?1 ORDER BY b.result DESC, b.tie DESC LIMIT ?2");
    st.bind(1, board).bind(2, std::int64_t{limit});
    std::vector<StoredRow> rows;
    while (st.step()) rows.push_back(read_row(st, static_cast<std::int64_t>(rows.size()) + 1));
    return rows;
}

std::optional<StoredRow> SqliteStore::me(const std::string& board, std::int64_t player) {
    // With a span of 0 the window is the player's own row; no rows means no best on this board.
    auto rows = around(board, player, 0);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::vector<StoredRow> SqliteStore::around(const std::string& board, std::int64_t player, int span) {
    // The index first, with no connection held: its first read of a board takes one.
    const auto window = ranks_->around(board, player, span);
    std::vector<StoredRow> rows;
    if (!window) return rows;
    // The names and days of the window's players, in one statement.
    std::string ids = "[";
    // Builds a JSON array such as "[3,17]", with a comma once more than the bracket is there.
    // Bound as one parameter, it keeps the query's text the same for windows of any size, which
    // the statement cache relies on.
    for (const auto& [id, result] : window->rows) ids += (ids.size() > 1 ? "," : "") + std::to_string(id);
    ids += "]";
    // json_each promises no order for the rows, so they are held by player id and put back in the
    // window's order below.
    std::unordered_map<std::int64_t, StoredRow> found;
    {
        Lease c(*pool_);
        Statement st = c->prepare(
            STACKWELL_ROW_FROM " WHERE b.board = ?1 AND b.player IN (SELECT value FROM json_each(?2))");
        st.bind(1, board).bind(2, ids);
        while (st.step()) found.emplace(st.integer(0), read_row(st, 0));
    }
    std::int64_t rank = window->first;
    for (const auto& [id, result] : window->rows) {
        const auto it = found.find(id);
        // A player without a row is passed over and uses up no rank.
        if (it == found.end()) continue;
        rows.push_back(it->second);
        rows.back().rank = rank++;
        // The file may have a newer result than the window; the window's own keeps the rows in
        // descending order.
        rows.back().result = result;  // as ranked
    }
    return rows;
}

void SqliteStore::post_achievement(std::int64_t player, const std::string& id, double percent,
                                   const std::string& now) {
    std::lock_guard writing(write_mu_);
    Lease c(*pool_);
    // Progress never goes back: 40 followed by 25 stays 40, and a later 100 replaces it.
    // first_earned is not in the update, so it keeps the time of the first post.
    c->prepare("INSERT INTO achievements (player, id, percent, first_earned) VALUES (?1, ?2, ?3, ?4)"
               " ON CONFLICT (player, id) DO UPDATE SET percent = max(percent, excluded.percent)")
        .bind(1, player)
        .bind(2, id)
        .bind(3, percent)
        .bind(4, now)
        .run();
}

std::vector<StoredAchievement> SqliteStore::achievements(std::int64_t player) {
    Lease c(*pool_);
    // first_earned is text, so the order is by time only if callers write times that sort as text.
    Statement st = c->prepare(
        "SELECT id, percent, first_earned FROM achievements WHERE player = ?1 ORDER BY first_earned, id");
    st.bind(1, player);
    std::vector<StoredAchievement> out;
    while (st.step()) out.push_back({st.text(0), st.real(1), st.text(2)});
    return out;
}

// Claims a key for one request. nullopt means that the caller now holds it and should end with
// keep_answer or release_key. A row with status 0 is another request's claim, not yet answered;
// any other status comes with the kept answer.
std::optional<KeptAnswer> SqliteStore::claim_key(const std::string& key, std::int64_t now,
                                                 std::int64_t expired_before, std::int64_t abandoned_before) {
    std::lock_guard writing(write_mu_);
    Lease c(*pool_);
    Connection::Transaction tx(*c);
    // Runs before the lookup, so a key that has lapsed can be claimed in the same call. With
    // limits of 1000 and 5000, a row created at 3000 stays if it has an answer and goes if its
    // status is still 0.
    c->prepare("DELETE FROM kept_answers WHERE created < ?1 OR (status = 0 AND created < ?2)")
        .bind(1, expired_before)
        .bind(2, abandoned_before)
        .run();
    std::optional<KeptAnswer> kept;
    {
        Statement st = c->prepare("SELECT status, body FROM kept_answers WHERE key = ?1");
        if (st.bind_blob(1, key).step()) kept = KeptAnswer{static_cast<int>(st.integer(0)), st.text(1)};
    }
    if (kept) {
        // Nothing was added, but the commit keeps the deletions above.
        tx.commit();
        return kept;
    }
    c->prepare("INSERT INTO kept_answers (key, status, body, created) VALUES (?1, 0, x'', ?2)")
        .bind_blob(1, key)
        .bind(2, now)
        .run();
    tx.commit();
    return std::nullopt;
}

void SqliteStore::keep_answer(const std::string& key, const KeptAnswer& answer) {
    std::lock_guard writing(write_mu_);
    Lease c(*pool_);
    // `created` is left alone, so an answer's age runs from the claim. If the row has been cleared
    // meanwhile, nothing is updated and the answer is not kept.
    c->prepare("UPDATE kept_answers SET status = ?2, body = ?3 WHERE key = ?1")
        .bind_blob(1, key)
        .bind(2, std::int64_t{answer.status})
        .bind_blob(3, answer.body)
        .run();
}

void SqliteStore::release_key(const std::string& key) {
    std::lock_guard writing(write_mu_);
    Lease c(*pool_);
    // Deletes by key whatever the status, so the next claim_key with it starts afresh.
    c->prepare("DELETE FROM kept_answers WHERE key = ?1").bind_blob(1, key).run();
}
