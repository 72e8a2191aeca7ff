#include "platform/services/local_game_services.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "build_settings.hpp"

namespace {

const char* kSchema =
    "CREATE TABLE IF NOT EXISTS achievements (id TEXT PRIMARY KEY, percent REAL NOT NULL, first_earned TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS bests (leaderboard TEXT PRIMARY KEY, score INTEGER NOT NULL, set_on TEXT NOT NULL);";

// A prepared statement that finalises itself.
struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return s != nullptr; }
    void text(int at, std::string_view v) { sqlite3_bind_text(s, at, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT); }
    std::string column(int at) const {
        const unsigned char* t = sqlite3_column_text(s, at);
        return t ? reinterpret_cast<const char*>(t) : "";
    }
};

}  // namespace

LocalGameServices::LocalGameServices(std::filesystem::path database, std::vector<AchievementName> achievements,
                                     bool views, Log& log, std::vector<AchievementName> leaderboards)
    : path_(std::move(database)), names_(std::move(achievements)), boards_(std::move(leaderboards)), views_(views),
      log_(log) {
    if (open()) {
        keep_only_bests();
        return;
    }
    // Not a database of ours (or not a database at all): keep it aside and begin again.
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    std::error_code ec;
    std::filesystem::path aside = path_;
    aside += ".unreadable";
    std::filesystem::rename(path_, aside, ec);
    log_.write("game services: " + path_.filename().string() + " cannot be read; kept as " + aside.filename().string() +
               ", starting a new one");
    if (!open()) {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        log_.write("game services: cannot open " + path_.string() + "; achievements and scores are not kept");
    }
}

LocalGameServices::~LocalGameServices() {
    if (db_) sqlite3_close(db_);
}

bool LocalGameServices::open() {
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) return false;
    sqlite3_busy_timeout(db_, 200);
    // The first read of the file tells whether it is a database at all.
    // With a write-ahead log a post costs no wait for the disk; a crash loses nothing
    // committed, a power cut at most the last posts.
    return exec("PRAGMA schema_version;") && exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;") &&
           exec(kSchema);
}

void LocalGameServices::keep_only_bests() const {
    {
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
    if (!kept) exec("ROLLBACK;");
}

bool LocalGameServices::exec(const char* sql) const {
    char* error = nullptr;
    const bool ok = sqlite3_exec(db_, sql, nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok) log_.write(std::string("game services: ") + (error ? error : "database error"));
    sqlite3_free(error);
    return ok;
}

void LocalGameServices::sign_in() {
    if (signed_in_ || sign_in_frames_ >= 0) return;
    sign_in_frames_ = static_cast<int>(kSignInSeconds * settings::kFrameRate);
}

void LocalGameServices::poll(Runtime&) {
    if (sign_in_frames_ < 0) return;
    if (sign_in_frames_-- > 0) return;
    signed_in_ = true;
    log_.write("game services: signed in");
}

void LocalGameServices::post_achievement(std::string_view id, double percent) {
    if (!db_) return;
    bool had = false;
    if (earned_hook_ && percent >= 100) {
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
    if (sqlite3_step(st.s) != SQLITE_DONE) log_.write(std::string("game services: ") + sqlite3_errmsg(db_));
}

std::vector<LocalGameServices::Earned> LocalGameServices::earned() const {
    std::vector<Earned> out;
    if (!db_) return out;
    Statement st(db_, "SELECT id, first_earned FROM achievements WHERE percent >= 100 ORDER BY first_earned, id;");
    while (st && sqlite3_step(st.s) == SQLITE_ROW) out.push_back({st.column(0), st.column(1)});
    return out;
}

std::vector<LocalGameServices::Best> LocalGameServices::bests() const {
    std::vector<Best> out;
    if (!db_) return out;
    Statement st(db_, "SELECT leaderboard, score, set_on FROM bests ORDER BY leaderboard;");
    while (st && sqlite3_step(st.s) == SQLITE_ROW) out.push_back({st.column(0), sqlite3_column_int64(st.s, 1), st.column(2)});
    std::stable_sort(out.begin(), out.end(),
                     [&](const Best& a, const Best& b) { return board_rank(a.leaderboard) < board_rank(b.leaderboard); });
    return out;
}

std::size_t LocalGameServices::board_rank(std::string_view leaderboard) const {
    return std::find_if(boards_.begin(), boards_.end(), [&](const AchievementName& n) { return n.id == leaderboard; }) -
           boards_.begin();
}

std::vector<EarnedAchievement> LocalGameServices::earned_achievements() const {
    std::vector<EarnedAchievement> out;
    for (const Earned& e : earned()) out.push_back({e.id, e.first_earned.substr(0, 10)});
    return out;
}

BoardRows LocalGameServices::board_rows(std::string_view board) const {
    BoardRows rows;
    const std::string_view id = leaderboard_of(board);
    for (const Best& b : bests())
        if (!id.empty() && b.leaderboard == id) rows.top.push_back({0, "", b.score, b.date, true});
    return rows;
}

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
