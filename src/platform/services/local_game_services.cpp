/*
 * Keeps achievements and best scores in an SQLite database, over a connection made in the
 * constructor and held until the destructor. open() checks the file and prepare() its tables, both
 * answering with a Found value; a damaged or foreign database is moved aside and opening is tried
 * once more. When no usable database results, db_ is left null, and the posts and queries test for
 * that: they then do nothing or return empty lists. Sign-in runs apart from this, as a count of
 * frames that sign_in() starts and poll() runs down.
 */
#include "platform/services/local_game_services.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <system_error>

#include <nlohmann/json.hpp>

#include "build_settings.hpp"

namespace {

// This runs at each successful start, and IF NOT EXISTS leaves the tables already there alone. The
// ON CONFLICT clauses of the posts rely on these primary keys.
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS achievements (id TEXT PRIMARY KEY, percent REAL NOT NULL, first_earned TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS bests (leaderboard TEXT PRIMARY KEY, score INTEGER NOT NULL, set_on TEXT NOT NULL);";

// A prepared statement that finalises itself.
struct Statement {
    sqlite3_stmt* s = nullptr;
    // A failed prepare leaves s null, which operator bool reports. Finalising a null statement
    // does nothing, so the destructor needs no test.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return s != nullptr; }
    // The length is passed because a string_view need not end in a zero byte, and SQLITE_TRANSIENT
    // makes SQLite take its own copy, so the view may go away before the step.
    void text(int at, std::string_view v) { sqlite3_bind_text(s, at, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT); }
    std::string column(int at) const {
        const unsigned char* t = sqlite3_column_text(s, at);
        // A NULL column comes back as a null pointer, from which a std::string must not be built.
        return t ? reinterpret_cast<const char*>(t) : "";
    }
};

}  // namespace

LocalGameServices::LocalGameServices(std::filesystem::path database, std::vector<AchievementName> achievements,
                                     bool views, Log& log, std::vector<AchievementName> leaderboards,
                                     Rescore rescore)
    : path_(std::move(database)), names_(std::move(achievements)), boards_(std::move(leaderboards)),
      rescore_(std::move(rescore)), views_(views), log_(log) {
    const std::string name = path_.filename().string();
    const char* unkept = "; achievements and scores are not kept this run";
    Found f = open();
    // The second open() runs only once the old file has been moved away, so it creates a new
    // database under the same name.
    if ((f == Found::damaged || f == Found::foreign) &&
        keep_aside(f == Found::damaged ? "its pages are damaged" : "it holds another program's tables"))
        f = open();
    if (f == Found::usable) return;
    if (f == Found::in_use) log_.write("game services: " + name + " is locked by another program" + unkept);
    // The message is read from the connection, so this comes before the close below. db_ is still
    // null when open() found something other than a regular file at the path.
    if (f == Found::unwritable)
        log_.write("game services: " + name + " cannot be written (" + (db_ ? sqlite3_errmsg(db_) : "it is not a file") +
                   ")" + unkept);
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

LocalGameServices::~LocalGameServices() {
    if (db_) sqlite3_close(db_);
}

LocalGameServices::Found LocalGameServices::found(int code) const {
    // An extended result code carries its primary code in the low byte: 517 (SQLITE_BUSY_SNAPSHOT)
    // & 0xff is 5, SQLITE_BUSY, and so counts as in use.
    switch (code & 0xff) {
        case SQLITE_OK:
        case SQLITE_DONE:
        case SQLITE_ROW: return Found::usable;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return Found::in_use;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return Found::damaged;
        default: return Found::unwritable;  // a full disk, a read-only file, an input error
    }
}

LocalGameServices::Found LocalGameServices::open() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    // A folder (or anything else) in the database's place is no database to set aside.
    if (std::filesystem::exists(path_, ec) && !std::filesystem::is_regular_file(path_, ec)) return Found::unwritable;
    // SQLite usually hands back a connection even when opening fails. It stays in db_, where the
    // constructor takes the error text from it and closes it.
    const int opened = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) return found(opened);
    // Another program (or another copy's WAL lock) holding it is waited for a moment, not
    // taken for damage.
    sqlite3_busy_timeout(db_, kBusyWaitMs);
    // Every page is read once: a database that only looks whole would fail later posts.
    Found f = Found::usable;
    {
        // The braces finalise this statement before prepare() runs: a read still in progress would
        // make the change to WAL mode fail.
        Statement check(db_, "PRAGMA quick_check;");
        if (!check) return found(sqlite3_errcode(db_));
        const int step = sqlite3_step(check.s);
        if (step != SQLITE_ROW) return found(step);
        // A sound database answers with the single row "ok"; otherwise the rows describe problems,
        // and the first is enough to tell.
        if (check.column(0) != "ok") f = Found::damaged;
    }
    if (f == Found::usable) f = prepare();
    // Once open, a post waits only briefly: a frame is never held up for long.
    sqlite3_busy_timeout(db_, 200);
    return f;
}

LocalGameServices::Found LocalGameServices::prepare() {
    // Only our own tables, with our columns; "scores" is the table of the first version.
    static const std::map<std::string, std::string> kColumns = {
        {"achievements", "id,percent,first_earned"},
        {"bests", "leaderboard,score,set_on"},
        {"scores", "leaderboard,score,posted"},
    };
    {
        // No table is made or changed until all those present have passed this check. A new
        // database has none, so it goes straight on to the schema.
        Statement tables(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%';");
        if (!tables) return found(sqlite3_errcode(db_));
        int step = 0;
        while ((step = sqlite3_step(tables.s)) == SQLITE_ROW) {
            const std::string table = tables.column(0);
            const auto ours = kColumns.find(table);
            if (ours == kColumns.end()) return Found::foreign;
            // The name has just matched a key of kColumns, so it can be put into the SQL text as
            // it stands.
            Statement info(db_, ("SELECT group_concat(name) FROM pragma_table_info('" + table + "');").c_str());
            if (!info || sqlite3_step(info.s) != SQLITE_ROW) return found(sqlite3_errcode(db_));
            // The comparison is exact and in column order: a table with a known name but an extra
            // or reordered column counts as foreign.
            if (info.column(0) != ours->second) return Found::foreign;
        }
        if (step != SQLITE_DONE) return found(step);
    }
    // With a write-ahead log a post costs no wait for the disk; a crash loses nothing
    // committed, a power cut at most the last posts.
    // The empty write at the end finds a database that another program is writing to:
    // every post would wait for it in vain.
    for (const char* sql : {"PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", kSchema, "BEGIN IMMEDIATE; COMMIT;"})
        if (const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); code != SQLITE_OK) return found(code);
    // The old posts are reduced first, because the rescoring looks for its row in bests, and that
    // row may only just have come from scores.
    keep_only_bests();
    rescore_first_version();
    return Found::usable;
}

void LocalGameServices::rescore_first_version() const {
    if (!rescore_.score) return;
    Statement version(db_, "PRAGMA user_version;");
    // A new database reads 0 here as well. It has no row for the board, so it is marked 1 at once
    // and scores posted later are not overwritten at the next start.
    if (!version || sqlite3_step(version.s) != SQLITE_ROW || sqlite3_column_int(version.s, 0) != 0) return;
    bool has_row = false;
    {
        Statement row(db_, "SELECT 1 FROM bests WHERE leaderboard = ?1;");
        if (!row) return;
        row.text(1, rescore_.leaderboard);
        has_row = sqlite3_step(row.s) == SQLITE_ROW;
    }
    if (has_row) {
        const std::optional<long long> score = rescore_.score();
        if (!score || *score <= 0) return;  // not known yet: the next start tries again
        // The score is replaced whether the new value is higher or lower, since the two are in
        // different units; set_on keeps its day.
        Statement set(db_, "UPDATE bests SET score = ?2 WHERE leaderboard = ?1;");
        if (!set) return;
        set.text(1, rescore_.leaderboard);
        sqlite3_bind_int64(set.s, 2, *score);
        if (sqlite3_step(set.s) != SQLITE_DONE) return;
    }
    // Reached only when there was no row to set or the update succeeded. The earlier returns for a
    // failure or an unknown score leave the version at 0, so the next start tries again.
    exec("PRAGMA user_version = 1;");
}

bool LocalGameServices::keep_aside(const std::string& why) {
    const std::string name = path_.filename().string();
    // Closed before the rename, so that no connection of this object is using the file or its log
    // while they are moved.
    sqlite3_close(db_);
    db_ = nullptr;
    // The first name free beside every earlier copy: none is ever replaced.
    std::filesystem::path aside;
    std::error_code ec;
    for (int n = 0; n < 1000; ++n) {
        aside = path_;
        aside += ".unreadable" + (n == 0 ? std::string() : "." + std::to_string(n));
        // exists() follows links, so a link whose target is gone would look like a free name;
        // is_symlink() catches it before the rename could replace it.
        if (!std::filesystem::exists(aside, ec) && !std::filesystem::is_symlink(aside, ec)) break;
    }
    std::filesystem::rename(path_, aside, ec);
    if (ec) {
        log_.write("game services: " + name + " cannot be read (" + why + ") and cannot be kept aside (" +
                   ec.message() + "); achievements and scores are not kept this run");
        return false;
    }
    // Its log of recent posts belongs with it; the shared-memory index is rebuilt.
    for (const char* part : {"-wal", "-shm"}) {
        // Left under their old names, these two would lie beside the new database that takes over
        // the path.
        std::filesystem::path file = path_;
        file += part;
        std::filesystem::path kept = aside;
        kept += part;
        if (std::string(part) == "-wal" && std::filesystem::exists(file, ec)) std::filesystem::rename(file, kept, ec);
        else std::filesystem::remove(file, ec);
    }
    log_.write("game services: " + name + " cannot be read (" + why + "); kept as " + aside.filename().string() +
               ", starting a new one");
    return true;
}

void LocalGameServices::keep_only_bests() const {
    {
        // The braces matter: with this query still open, DROP TABLE below would fail as locked.
        // The insert and the drop share one transaction, so the old posts go only once the bests
        // are in. Posts of 50 on the 1st and 80 on the 2nd and 3rd leave 80, set on the 2nd; a
        // board already in bests keeps its row.
        Statement old(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'scores';");
        if (!old || sqlite3_step(old.s) != SQLITE_ROW) return;
    }
    // The best of each board, on the first day it was reached. Should it fail, the old
    // posts stay as they were, to be tried again at the next start.
    const bool kept = exec(
        "BEGIN;"
        "INSERT OR IGNORE INTO bests (leaderboard, score, set_on)"
        "  SELECT s.leaderboard, s.score, min(s.posted) FROM scores s"
        "  WHERE s.score > 0 AND s.score = (SELECT max(score) FROM scores WHERE leaderboard = s.leaderboard)"
        "  GROUP BY s.leaderboard;"
        "DROP TABLE scores;"
        "COMMIT;");
    // sqlite3_exec stops at the first statement that fails, which can leave the transaction open;
    // later posts would then become part of it and not be committed.
    if (!kept) exec("ROLLBACK;");
}

bool LocalGameServices::exec(const char* sql) const {
    char* error = nullptr;
    const bool ok = sqlite3_exec(db_, sql, nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok) log_.write(std::string("game services: ") + (error ? error : "database error"));
    // On success error is still null, which sqlite3_free accepts.
    sqlite3_free(error);
    return ok;
}

void LocalGameServices::sign_in() {
    // Asking again while the count runs, or after it has finished, changes nothing, so repeated
    // calls cannot put the sign-in off.
    if (signed_in_ || sign_in_frames_ >= 0) return;
    sign_in_frames_ = static_cast<int>(kSignInSeconds * settings::kFrameRate);
}

void LocalGameServices::poll(Runtime&) {
    if (sign_in_frames_ < 0) return;
    // The value is tested before it is lowered. From 2, three polls see 2, 1 and 0; the third
    // signs in and leaves -1, the idle value, so later polls return at the line above.
    if (sign_in_frames_-- > 0) return;
    signed_in_ = true;
    log_.write("game services: signed in");
}

void LocalGameServices::post_achievement(std::string_view id, double percent) {
    if (!db_) return;
    bool had = false;
    if (earned_hook_ && percent >= 100) {
        // Asked before the row is written, because afterwards it would show 100 percent either
        // way. Without a hook the answer is not needed and the query is skipped.
        Statement was(db_, "SELECT 1 FROM achievements WHERE id = ?1 AND percent >= 100;");
        if (was) {
            was.text(1, id);
            had = sqlite3_step(was.s) == SQLITE_ROW;
        }
    }
    // The first time earned stays; a later post only raises the percentage.
    Statement st(db_,
                 "INSERT INTO achievements (id, percent, first_earned) VALUES (?1, ?2, datetime('now')) "
                 "ON CONFLICT(id) DO UPDATE SET percent = max(percent, excluded.percent);");
    if (!st) return;
    st.text(1, id);
    sqlite3_bind_double(st.s, 2, percent);
    if (sqlite3_step(st.s) != SQLITE_DONE) {
        log_.write(std::string("game services: ") + sqlite3_errmsg(db_));
        return;
    }
    // The hook is called only after the row is stored, and only on the step up to 100: posts of
    // 50, 100 and 100 call it for the second alone.
    if (earned_hook_ && percent >= 100 && !had) earned_hook_(id);
}

void LocalGameServices::post_score(std::string_view leaderboard, long long score) {
    if (!db_ || score <= 0) return;
    // A new best replaces the old one with today's date; anything less leaves it.
    Statement st(db_,
                 "INSERT INTO bests (leaderboard, score, set_on) VALUES (?1, ?2, date('now')) "
                 "ON CONFLICT(leaderboard) DO UPDATE SET score = excluded.score, set_on = excluded.set_on "
                 "WHERE excluded.score > bests.score;");
    if (!st) return;
    st.text(1, leaderboard);
    sqlite3_bind_int64(st.s, 2, score);
    // A score that does not beat the stored one also ends in SQLITE_DONE, so it is not logged as
    // an error. Posting 80 over a stored 80 keeps the earlier date.
    if (sqlite3_step(st.s) != SQLITE_DONE) log_.write(std::string("game services: ") + sqlite3_errmsg(db_));
}

std::vector<LocalGameServices::Earned> LocalGameServices::earned() const {
    std::vector<Earned> out;
    if (!db_) return out;
    // The times are text with the year first, so sorting them as text puts them in order of time;
    // the id settles ties.
    Statement st(db_, "SELECT id, first_earned FROM achievements WHERE percent >= 100 ORDER BY first_earned, id;");
    while (st && sqlite3_step(st.s) == SQLITE_ROW) out.push_back({st.column(0), st.column(1)});
    return out;
}

std::vector<LocalGameServices::Best> LocalGameServices::bests() const {
    std::vector<Best> out;
    if (!db_) return out;
    Statement st(db_, "SELECT leaderboard, score, set_on FROM bests ORDER BY leaderboard;");
    while (st && sqlite3_step(st.s) == SQLITE_ROW) out.push_back({st.column(0), sqlite3_column_int64(st.s, 1), st.column(2)});
    // Boards without a name share one rank, and the stable sort keeps them in the alphabetical
    // order the query gave.
    std::stable_sort(out.begin(), out.end(),
                     [&](const Best& a, const Best& b) { return board_rank(a.leaderboard) < board_rank(b.leaderboard); });
    return out;
}

std::size_t LocalGameServices::board_rank(std::string_view leaderboard) const {
    // A board that is not found yields end(), so its rank is the number of named boards: with two
    // named, those rank 0 and 1 and any other ranks 2.
    return std::find_if(boards_.begin(), boards_.end(), [&](const AchievementName& n) { return n.id == leaderboard; }) -
           boards_.begin();
}

std::vector<EarnedAchievement> LocalGameServices::earned_achievements() const {
    std::vector<EarnedAchievement> out;
    // The first ten characters are the day: "2026-12-23 14:43:12" becomes "2026-12-23".
    for (const Earned& e : earned()) out.push_back({e.id, e.first_earned.substr(0, 10)});
    return out;
}

BoardRows LocalGameServices::board_rows(std::string_view board) const {
    BoardRows rows;
    // A board unknown to leaderboard_of() gives an empty id and so no rows. A known one gives at
    // most one row, as the leaderboard is the primary key of bests.
    const std::string_view id = leaderboard_of(board);
    for (const Best& b : bests())
        if (!id.empty() && b.leaderboard == id) rows.top.push_back({0, "", b.score, b.date, true});
    return rows;
}

// This and board_of() are each other's inverse, so a board added to one has to be added to the
// other. Names are matched exactly, and an unknown one gives an empty view.
std::string_view leaderboard_of(std::string_view board) {
    if (board == "classic") return settings::kLeaderboardClassic;
    if (board == "timer") return settings::kLeaderboard;
    return {};
}

std::string_view board_of(std::string_view leaderboard) {
    if (leaderboard == settings::kLeaderboardClassic) return "classic";
    if (leaderboard == settings::kLeaderboard) return "timer";
    return {};
}
