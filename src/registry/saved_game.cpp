#include "registry/saved_game.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "build_settings.hpp"
#include "core/board.hpp"
#include "core/board_builder.hpp"
#include "core/board_clearer.hpp"
#include "core/board_geometry.hpp"
#include "core/chip.hpp"
#include "core/star.hpp"
#include "kit/game_state.hpp"
#include "kit/rules.hpp"
#include "kit/screen_names.hpp"
#include "platform/audio.hpp"
#include "platform/display_list.hpp"
#include "platform/json_text.hpp"
#include "platform/log.hpp"
#include "platform/storage.hpp"
#include "screens/game/game_screen.hpp"

namespace {

// The file says whose it is, so that a file of another program is never taken for ours.
constexpr const char* kFormatKey = "stackwell";
constexpr const char* kFormat = "saved games";
constexpr int kVersion = 1;
constexpr const char* kModeKey[2] = {"classic", "timer"};
// Far beyond anything a real game reaches, and well inside what every field holds.
constexpr std::int64_t kMaxScore = 999'999'999'999'999;
// One Freezer's worth: a Freezer is used only while no freeze runs.
constexpr std::int64_t kMaxFreeze = rules::kFreezerSeconds * settings::kFrameRate;

// A counter of the game in progress: its key in the file, its field in a saved game and
// in the record, and the range a sound file holds.
template <class T>
struct Counter {
    const char* key;
    T SavedGame::*saved;
    T GameState::*state;
    std::int64_t lo, hi;
};
// Every counter, in the order a file is checked. Beside them a game holds its mode and
// its columns, which are read by their own rules, and the Board's achievement flags.
constexpr std::tuple kCounters{
    Counter<std::int64_t>{"score", &SavedGame::score, &GameState::score, 0, kMaxScore},
    Counter<int>{"moves", &SavedGame::moves, &GameState::moves, 0, kMaxCount},
    Counter<int>{"moves2", &SavedGame::moves2, &GameState::moves2, 0, kMaxCount},
    Counter<int>{"multi", &SavedGame::multi, &GameState::multi, 1, kMaxCount},
    Counter<int>{"time", &SavedGame::time, &GameState::time, 0, rules::kClockSeconds},
    Counter<int>{"freeze", &SavedGame::freeze, &GameState::freeze, 0, kMaxFreeze},
    Counter<int>{"twozerofoureight", &SavedGame::twozerofoureight, &GameState::twozerofoureight, 0, kMaxCount},
};
template <class F>
void for_each_counter(F&& f) {
    std::apply([&](const auto&... counter) { (f(counter), ...); }, kCounters);
}

// Whether a game in the file may hold `key`.
bool known_key(const std::string& key) {
    bool known = key == "timermode" || key == "columns" || key == "recording";
    for_each_counter([&](const auto& c) { known = known || key == c.key; });
    for (const ScoreFlag& f : kScoreFlags) known = known || key == f.name;
    return known;
}
// A move under way when the player quits plays out within this many frames; a new board
// after a 2048 (the star, the clearing, the deal) within a few hundred.
constexpr int kSettleFrames = 1200;

nlohmann::json to_json(const SavedGame& g) {
    nlohmann::json j;
    j["timermode"] = g.timermode;
    j["columns"] = g.columns;
    for_each_counter([&](const auto& c) { j[c.key] = g.*c.saved; });
    for (std::size_t k = 0; k < kScoreFlags.size(); ++k) j[kScoreFlags[k].name] = g.achievements[k];
    if (const auto& r = g.recording) {
        j["recording"] = {{"replay", r->replay},
                          {"quit_frame", r->quit_frame},
                          {"frames", r->frames},
                          {"board_rng", {r->board_rng.seed, r->board_rng.reseeds, r->board_rng.draws}}};
        if (const auto& t = r->ticket)
            j["recording"]["ticket"] = {{"ticket", t->ticket}, {"seed", t->seed}, {"board", t->board}, {"expires", t->expires}};
    }
    return j;
}

// The recording kept with a game; a damaged one only leaves the game unranked.
std::optional<SavedRecording> read_recording(const nlohmann::json& j) {
    const auto it = j.find("recording");
    if (it == j.end() || !it->is_object()) return std::nullopt;
    const nlohmann::json& r = *it;
    auto whole = [&](const char* key) { return r.contains(key) && r[key].is_number_unsigned(); };
    const auto rng = r.find("board_rng");
    if (!r.contains("replay") || !r["replay"].is_string() || !whole("quit_frame") || !whole("frames") ||
        rng == r.end() || !rng->is_array() || rng->size() != 3)
        return std::nullopt;
    for (const nlohmann::json& n : *rng)
        if (!n.is_number_unsigned()) return std::nullopt;
    SavedRecording out;
    out.replay = r["replay"].get<std::string>();
    out.quit_frame = r["quit_frame"].get<std::int64_t>();
    out.frames = r["frames"].get<std::int64_t>();
    out.board_rng = {(*rng)[0].get<std::uint64_t>(), (*rng)[1].get<std::uint64_t>(), (*rng)[2].get<std::uint64_t>()};
    // A ticket of the wrong shape leaves the game unranked, not lost.
    if (const auto t = r.find("ticket"); t != r.end() && t->is_object()) {
        const nlohmann::json& tj = *t;
        if (tj.contains("ticket") && tj["ticket"].is_string() && tj.contains("seed") && tj["seed"].is_number_unsigned() &&
            tj.contains("board") && tj["board"].is_string() && tj.contains("expires") && tj["expires"].is_number_integer())
            out.ticket = GameTicket{tj["ticket"].get<std::string>(), tj["seed"].get<std::uint64_t>(),
                                    tj["board"].get<std::string>(), tj["expires"].get<std::int64_t>()};
    }
    return out;
}

// A whole number of `j[key]` within [lo, hi], or false with why.
template <class T>
bool read_whole(const nlohmann::json& j, const char* key, std::int64_t lo, std::int64_t hi, T& out, std::string& why) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) {
        why = std::string(key) + " is not a whole number";
        return false;
    }
    const std::int64_t v = it->get<std::int64_t>();
    if (v < lo || v > hi) {
        why = std::string(key) + " is out of range";
        return false;
    }
    out = static_cast<T>(v);
    return true;
}

// The board must be one the rules could have made: at least one chip, at most seven
// chips a column, levels 0 to 10, and never a chip resting on one of its own level. A
// classic game ends with its 2048, and its chips never add up to more than the deal's.
bool read_columns(const nlohmann::json& j, int mode, std::array<std::vector<int>, geo::kColumns>& columns, std::string& why) {
    const auto it = j.find("columns");
    if (it == j.end() || !it->is_array() || it->size() != static_cast<std::size_t>(geo::kColumns)) {
        why = "the board is not six columns";
        return false;
    }
    std::int64_t sum = 0;
    for (int k = 0; k < geo::kColumns; ++k) {
        const nlohmann::json& column = (*it)[k];
        const std::string name = "column " + std::to_string(k + 1);
        if (!column.is_array() || column.size() > static_cast<std::size_t>(geo::kRows)) {
            why = name + " holds more than seven chips";
            return false;
        }
        columns[k].clear();
        for (const nlohmann::json& level : column) {
            if (!level.is_number_integer() || level.get<std::int64_t>() < 0 || level.get<std::int64_t>() > rules::kTopLevel) {
                why = name + " holds a level outside 0 to 10";
                return false;
            }
            const int v = level.get<int>();
            if (!columns[k].empty() && columns[k].back() == v) {
                why = name + " stacks equal chips";
                return false;
            }
            columns[k].push_back(v);
            sum += std::int64_t{2} << v;
        }
    }
    if (sum == 0) {
        why = "the board holds no chip";
        return false;
    }
    if (mode == 0 && sum > rules::kDealTotal) {  // a Popper only takes some away
        why = "the chips add up to more than " + std::to_string(rules::kDealTotal) + ", or a 2048 that ended the game";
        return false;
    }
    return true;
}

std::optional<SavedGame> from_json(const nlohmann::json& j, int mode, std::string& why) {
    if (!j.is_object()) {
        why = "it is not an object";
        return std::nullopt;
    }
    for (const auto& [key, value] : j.items())
        if (!known_key(key)) {
            why = "it holds \"" + key + "\", which this game does not know";
            return std::nullopt;
        }
    SavedGame g;
    bool ok = read_whole(j, "timermode", mode, mode, g.timermode, why) && read_columns(j, mode, g.columns, why);
    for_each_counter([&](const auto& c) { ok = ok && read_whole(j, c.key, c.lo, c.hi, g.*c.saved, why); });
    for (std::size_t k = 0; k < kScoreFlags.size(); ++k)
        ok = ok && read_whole(j, kScoreFlags[k].name, 0, 1, g.achievements[k], why);
    if (!ok) return std::nullopt;
    g.recording = read_recording(j);
    return g;
}

// The file as it is now: nothing in it when it is missing or cannot be read (a file that
// cannot be read is never written either).
SavedGamesFile read_games(Runtime& rt) {
    const std::optional<std::string> text = rt.storage().read_text(kSavedGameFile);
    return text ? saved_games_from_json(*text) : SavedGamesFile{};
}

// Replaces the file read as `was` with `games`. A file that could not be used whole is
// first kept as game.json.bak, with one log line for each part of it that is dropped; if
// that copy cannot be made, the file stays as it is.
void replace(Runtime& rt, const SavedGamesFile& was, const SavedGames& games) {
    if (!was.dropped.empty()) {
        const std::optional<std::string> kept = rt.storage().back_up(kSavedGameFile);
        for (const std::string& why : was.dropped)
            rt.log().write(std::string(kSavedGameFile) + ": " + why +
                           (kept ? "; the file is kept as " + *kept : "; the file is left as it is"));
        if (!kept) return;
    }
    rt.storage().write_text(kSavedGameFile, saved_games_to_json(games));
}

// Drops the saved game of `mode`, and whatever part of the file could not be used.
void drop(Runtime& rt, int mode) {
    const SavedGamesFile file = read_games(rt);
    if (!file.games[mode] && file.dropped.empty()) return;
    SavedGames rest = file.games;
    rest[mode].reset();
    replace(rt, file, rest);
}

// Lays a saved game on a game screen that has just opened: the chips in their rows, the
// counters, the clock and the achievements, and a builder that only scrolls in.
void lay(Screen& screen, const SavedGame& g) {
    GameState& s = state(screen.runtime());
    for (int k = 0; k < geo::kColumns; ++k) place_column(screen, k, g.columns[k]);
    for_each_counter([&](const auto& c) { s.*c.state = g.*c.saved; });
    if (Board* board = screen.first<Board>())
        for (std::size_t k = 0; k < kScoreFlags.size(); ++k) board->*kScoreFlags[k].flag = g.achievements[k];
    screen.each<BoardBuilder>([](BoardBuilder& b) { b.keep_board = true; });
}

// Whether the game on `screen` is at rest, so that its board can be written down: no
// chip on its way anywhere except a lifted one not yet dropped, nothing dealing,
// clearing or flying, and the game not ending.
bool at_rest(const Screen& screen) {
    const Board* board = screen.first<Board>();
    if (!board || board->canpress != 1 || board->wait != 0) return false;
    if (screen.exists<BoardBuilder>() || screen.exists<Star>() || screen.exists<BoardClearer>()) return false;
    if (!board->select.is_zero() && board->drop != Board::kIdleOrRising && board->drop != Board::kWaiting) return false;
    bool resting = true;
    screen.each<Chip>([&](const Chip& c) {
        if (c.id() == board->select) return;
        const bool in_row = std::find(geo::kRowTop.begin(), geo::kRowTop.end(), c.y) != geo::kRowTop.end();
        resting = resting && geo::column_of(c.x) >= 0 && in_row;
    });
    return resting;
}

// The board at rest as the player left it. A lifted chip not yet dropped goes back on top
// of the column it came from, as if it had never been lifted.
SavedGame snapshot(const Screen& screen) {
    const GameState& s = state(screen.runtime());
    const Board& board = *screen.first<Board>();
    SavedGame g;
    g.timermode = s.timermode;
    for (int k = 0; k < geo::kColumns; ++k)
        for (int r = 0; r < geo::kRows; ++r)
            screen.each<Chip>([&](const Chip& c) {
                if (c.id() != board.select && c.x == geo::kColumnLeft[k] && c.y == geo::kRowTop[r])
                    g.columns[k].push_back(c.level);
            });
    if (const Chip* lifted = screen.get<Chip>(board.select))
        if (const int k = geo::column_of(lifted->startx); k >= 0) g.columns[k].push_back(lifted->level);
    for_each_counter([&](const auto& c) { g.*c.saved = s.*c.state; });
    for (std::size_t k = 0; k < kScoreFlags.size(); ++k) g.achievements[k] = board.*kScoreFlags[k].flag;
    return g;
}

// Writes the game at rest on the current screen into the file, beside the other mode's,
// with its recording so far.
void write_down(Runtime& rt, const RecordingSource& recording) {
    const SavedGamesFile file = read_games(rt);
    SavedGames games = file.games;
    SavedGame& g = games[state(rt).timermode == 1 ? 1 : 0].emplace(snapshot(rt.screen()));
    if (recording) g.recording = recording(rt);
    replace(rt, file, games);
}

}  // namespace

std::string saved_games_to_json(const SavedGames& games) {
    nlohmann::json j;
    j[kFormatKey] = kFormat;
    j["version"] = kVersion;
    for (int mode = 0; mode < 2; ++mode)
        if (games[mode]) j[kModeKey[mode]] = to_json(*games[mode]);
    return j.dump(1) + "\n";
}

SavedGamesFile saved_games_from_json(std::string_view text) {
    SavedGamesFile file;
    auto ignored = [&](const std::string& why) {
        file.dropped = {"ignored (" + why + ")"};
        return file;
    };
    std::string why;
    const std::optional<nlohmann::json> parsed = parse_json(text, why);
    if (!parsed) return ignored(why);
    const nlohmann::json& j = *parsed;
    // json::value() throws when the key holds another kind of value: look before reading.
    const auto format = j.is_object() ? j.find(kFormatKey) : j.end();
    if (format == j.end() || !format->is_string() || format->get<std::string>() != kFormat)
        return ignored("not a file of saved games");
    const auto version = j.find("version");
    if (version == j.end() || !version->is_number_integer() || version->get<std::int64_t>() != kVersion)
        return ignored("a version this game does not know");
    for (const auto& [key, value] : j.items())
        if (key != kFormatKey && key != "version" && key != kModeKey[0] && key != kModeKey[1])
            file.dropped.push_back("\"" + key + "\" is dropped (this game does not know it)");
    for (int mode = 0; mode < 2; ++mode) {
        const auto it = j.find(kModeKey[mode]);
        if (it == j.end()) continue;
        file.games[mode] = from_json(*it, mode, why);
        if (!file.games[mode]) file.dropped.push_back(std::string("the ") + kModeKey[mode] + " game is dropped (" + why + ")");
    }
    return file;
}

namespace {
// A new game asked for from the options, or the tutorial, never continues a saved one.
bool may_continue(const GameState& s) { return s.new_game == 0 && s.tut >= 1; }
}  // namespace

bool saved_game_waits(Runtime& rt, int mode) {
    if (!may_continue(state(rt))) return false;
    return read_games(rt).games[mode == 1 ? 1 : 0].has_value();
}

namespace {

// Keeps the game in progress in "game.json" while it is played: after every move once it
// has settled, at most once a second, by the same safe write as on quit. A crash, a
// killed page or a power cut then loses at most the last second's move. A tutorial game
// is not kept; the game over forgets the game.
class GameKeeper : public Object {
public:
    std::string_view kind() const override { return "GameKeeper"; }
    RecordingSource recording;
    void on_create() override { kept_ = mark(); }
    void on_end_frame() override {
        const Mark now = mark();
        if (now == kept_ || state(*this).tut < 1) return;
        if (runtime().frames() - written_at_ < settings::kFrameRate || !at_rest(screen())) return;
        Runtime& rt = runtime();
        write_down(rt, recording);
        kept_ = now;
        written_at_ = rt.frames();
    }

private:
    // What a move changes: a drop, a merge's points, a 2048, a chip popped.
    using Mark = std::tuple<int, int, std::int64_t, int, ObjectId>;
    Mark mark() const {
        const GameState& s = state(*this);
        return {s.moves, s.moves2, s.score, s.twozerofoureight, s.pid};
    }
    Mark kept_;
    std::int64_t written_at_ = -settings::kFrameRate;
};

}  // namespace

std::optional<SavedGame> open_game_screen(Screen& screen, RecordingSource recording) {
    build_game_screen(screen);
    Runtime& rt = screen.runtime();
    GameState& s = state(rt);
    const bool wanted = std::exchange(s.resume, 0) == 1 && may_continue(s);
    const int mode = s.timermode == 1 ? 1 : 0;
    const SavedGamesFile file = read_games(rt);
    // A resumed game stays in the file until it ends, so that a crash after the resume
    // loses nothing; a new deal replaces the saved game of its mode.
    std::optional<SavedGame> laid;
    if (wanted && file.games[mode]) {
        lay(screen, *file.games[mode]);
        laid = file.games[mode];
        if (!file.dropped.empty()) replace(rt, file, file.games);  // what could not be used goes
    } else {
        drop(rt, mode);
    }
    screen.create<GameKeeper>(0, 0).recording = std::move(recording);
    return laid;
}

void forget_saved_game(Runtime& rt, int mode) { drop(rt, mode == 1 ? 1 : 0); }

void save_game_on_quit(Runtime& rt, const RecordingSource& recording) {
    GameState& s = state(rt);
    if (s.tut < 1 || s.new_game == 1) return;  // a tutorial game, or one the player gave up
    if (rt.screen().kind() != screens::kGame) {
        const auto kept = rt.kept_kinds();
        if (std::find(kept.begin(), kept.end(), screens::kGame) == kept.end()) return;
        rt.goto_screen(screens::kGame);  // the kept game comes back, to be written down
    }
    DisplayList unseen;
    if (rt.screen().kind() != screens::kGame) rt.frame(unseen);
    Screen& screen = rt.screen();
    Board* board = screen.first<Board>();
    if (screen.kind() != screens::kGame || !board) return;

    // A move under way plays out, unheard, while the clock stands still; the freeze the
    // player had left is what is written, whatever those frames drew off it.
    const int clock = board->alarm[Board::kClockAlarm];
    const int freeze = s.freeze;
    board->alarm[Board::kClockAlarm] = -1;
    rt.audio().set_master_volume(0);
    for (int n = 0; n < kSettleFrames && !at_rest(rt.screen()) && rt.screen().kind() == screens::kGame; ++n)
        rt.frame(unseen);
    rt.audio().set_master_volume(s.sound);
    if (rt.screen().kind() != screens::kGame || !at_rest(rt.screen())) return;  // the game ended meanwhile
    board = rt.screen().first<Board>();
    if (board->alarm[Board::kClockAlarm] == -1) board->alarm[Board::kClockAlarm] = clock;
    s.freeze = freeze;

    write_down(rt, recording);
}

bool keep_game_for_title(Runtime& rt) {
    const GameState& s = state(rt);
    if (s.tut < 1 || s.new_game == 1) return true;
    if (rt.screen().kind() != screens::kGame || !at_rest(rt.screen())) return false;
    const GameKeeper* keeper = rt.screen().first<GameKeeper>();
    write_down(rt, keeper ? keeper->recording : RecordingSource{});
    return true;
}
