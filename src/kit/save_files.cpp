#include "kit/save_files.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio.hpp"
#include "platform/base64.hpp"
#include "platform/runtime.hpp"

namespace {

// The one section of "cu.ini".
constexpr const char* kUnlockSection = "u";

// One coin fewer than the cheapest item: a new player wins coins before the first buy.
constexpr std::int64_t kStartingCoins = 9;

// The whole part of a finite `value`, held within the range of int64_t.
std::int64_t whole_part(double value) {
    if (value >= 0x1p63) return std::numeric_limits<std::int64_t>::max();
    if (value < -0x1p63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

// A value as its key's rule reads it, and whether the text was one that rule reads as it
// stands. A value that is not `exact` is a default, or a number held to its range: a
// rewrite of that key would lose what the file said, so the file is kept first.
struct Reading {
    std::int64_t value = 0;
    bool exact = true;
};

Reading held(std::int64_t value, std::int64_t low, std::int64_t high) {
    return {std::clamp(value, low, high), value >= low && value <= high};
}

// A plain number: a missing key gives `absent`, text that is no number gives `absent` too.
Reading read_plain(const IniDoc& doc, const char* section, const char* key, std::int64_t absent,
                   std::int64_t low, std::int64_t high) {
    if (!doc.has(section, key)) return {absent, true};
    const std::optional<double> number = parse_decimal(doc.get_string(section, key, ""));
    if (!number) return {absent, false};
    const Reading r = held(whole_part(*number), low, high);
    return {r.value, r.exact && std::trunc(*number) == *number};
}

// The three kinds of encoded key in "cu.ini".
enum class UnlockKind {
    owned_at_start,  // board 0, chip set 0, background 0: a missing key means owned
    flag,
    counter,  // a power-up stock, never stored as a plain flag
};

// An encoded number within [low, high]. Only a whole decimal number within the range is
// read exactly: a fraction, an exponent or digits past int64_t would be written back as
// another text, so such a value is not `exact`.
Reading read_encoded(std::string_view text, std::int64_t low, std::int64_t high) {
    const std::optional<std::string> digits = base64_decode(text);
    std::int64_t whole = 0;
    if (digits) {
        const char* end = digits->data() + digits->size();
        const auto [stop, error] = std::from_chars(digits->data(), end, whole);
        if (error == std::errc{} && stop == end) return held(whole, low, high);
    }
    const std::optional<std::int64_t> number = decode_number(text);
    return {number ? std::clamp(*number, low, high) : 0, false};
}

Reading read_unlock(const IniDoc& doc, const std::string& key, UnlockKind kind) {
    const std::string text = doc.get_string(kUnlockSection, key, kind == UnlockKind::owned_at_start ? "1" : "0");
    // Older files hold flags as a bare "1" or "0"; an absent key reads as one too.
    if (text == "0") return {0, true};
    if (text == "1" && kind != UnlockKind::counter) return {1, true};
    return read_encoded(text, 0, kind == UnlockKind::counter ? kMaxCount : 1);
}

// "ammount", "score" and "score2": a missing key gives `absent`, while a stored zero is the
// encoded 0, so a player who spent every coin keeps a balance of 0, not 9.
Reading read_tally(const IniDoc& doc, const char* section, const char* key, std::int64_t absent,
                   std::int64_t high) {
    const std::string text = doc.get_string(section, key, "0");
    if (text == "0") return {absent, true};
    return read_encoded(text, 0, high);
}

// The power-up stocks, in the order of SaveFiles::PowerUp.
struct StockKey {
    const char* key;
    int GameState::*field;
};
constexpr StockKey kStockKeys[] = {
    {"puf", &GameState::pu_freezer},
    {"pup", &GameState::pu_popper},
    {"pub", &GameState::pu_booster},
};

// Calls f(key, field, kind) for every encoded key of "cu.ini", in the order the record is
// written, which is also the order in which a new file lists them.
template <class State, class F>
void for_each_unlock(State& state, F&& f) {
    auto family = [&](const char* prefix, auto& owned) {
        for (std::size_t k = 0; k < owned.size(); ++k)
            f(prefix + std::to_string(k), owned[k], k == 0 ? UnlockKind::owned_at_start : UnlockKind::flag);
    };
    family("b", state.u_b);
    family("c", state.u_c);
    for (const StockKey& stock : kStockKeys) f(stock.key, state.*stock.field, UnlockKind::counter);
    family("bg", state.u_bg);
    f("UE", state.u_UE, UnlockKind::flag);
}

// The equipped codes: an equipped code outside its family (a damaged or hand-edited file)
// would name a picture that does not exist, so it reads as the default item instead.
struct EquippedKey {
    const char* key;
    int GameState::*field;
    int last;
};
constexpr EquippedKey kEquippedKeys[] = {
    {"biu", &GameState::board_in_use, 9},
    {"ciu", &GameState::chips_in_use, 9},
    {"bgiu", &GameState::bg_in_use, 8},
};

// Reads the whole unlock record of `doc` into `state`.
void get_unlocks(const IniDoc& doc, GameState& state, bool& exact) {
    for (const EquippedKey& e : kEquippedKeys) {
        const Reading r = read_plain(doc, kUnlockSection, e.key, 0, 0, e.last);
        state.*e.field = r.exact ? static_cast<int>(r.value) : 0;
        exact = exact && r.exact;
    }
    for_each_unlock(state, [&](const std::string& key, int& field, UnlockKind kind) {
        const Reading r = read_unlock(doc, key, kind);
        field = static_cast<int>(r.value);
        exact = exact && r.exact;
    });
}

void get_progress(const IniDoc& doc, GameState& state, bool& exact) {
    auto take = [&](Reading r) {
        exact = exact && r.exact;
        return r.value;
    };
    state.sound = static_cast<int>(take(read_plain(doc, "mute", "off", 1, 0, 1)));
    // Only 0 and 1 are written (the shop tour's 0.5 stays in memory), but any number
    // from 0 to 1 reads.
    const double tut = doc.get_number("tut", "done", 0);
    if (doc.has("tut", "done"))
        exact = exact && parse_decimal(doc.get_string("tut", "done", "")) && tut >= 0 && tut <= 1;
    state.tut = std::clamp(tut, 0.0, 1.0);
    state.stars = take(read_tally(doc, "stars", "ammount", kStartingCoins, kMaxCount));
    constexpr std::int64_t kAnyScore = std::numeric_limits<std::int64_t>::max();
    state.bestscore = take(read_tally(doc, "best", "score", 0, kAnyScore));
    state.bestscore2 = take(read_tally(doc, "best", "score2", 0, kAnyScore));
    // Keys of this build's own that older builds pass over: the How to play offer and
    // the stats section.
    state.howto = doc.get_number("tut", "howto", 0) == 1 ? 1 : 0;
    state.stats = read_stats(doc);
}

// The keys of `file` whose text the game did not read exactly, with that text.
using Unread = std::vector<std::tuple<std::string, std::string, std::string>>;
Unread unread_keys(const IniDoc& doc, const char* file) {
    const bool unlocks = file == std::string(kUnlockFile);
    std::vector<std::pair<std::string, std::string>> read_keys;
    if (unlocks) {
        for (const EquippedKey& e : kEquippedKeys) read_keys.emplace_back(kUnlockSection, e.key);
        GameState scratch;
        for_each_unlock(scratch, [&](const std::string& key, int&, UnlockKind) { read_keys.emplace_back(kUnlockSection, key); });
    } else {
        read_keys = {{"mute", "off"}, {"tut", "done"}, {"stars", "ammount"}, {"best", "score"}, {"best", "score2"}};
    }
    Unread out;
    for (const auto& [section, key] : read_keys) {
        if (!doc.has(section, key)) continue;
        // Each key read on its own, in a document that holds nothing else.
        IniDoc alone;
        alone.set_string(section, key, doc.get_string(section, key, ""));
        GameState scratch;
        bool exact = true;
        if (unlocks) get_unlocks(alone, scratch, exact);
        else get_progress(alone, scratch, exact);
        if (!exact) out.emplace_back(section, key, doc.get_string(section, key, ""));
    }
    return out;
}

// Writes `doc` over `file`, which held `unread` when it was read. When the write would
// lose something of the file (text the parse left out, or a value the game could not read
// that a key now replaces), the file is first kept as `file` + ".bak"; if that copy
// cannot be made, the file is left as it is.
bool rewrite(Storage& storage, const char* file, const Unread& unread, const IniDoc& doc) {
    bool loses = !doc.complete();
    for (const auto& [section, key, text] : unread) loses = loses || doc.get_string(section, key, "") != text;
    if (loses && !storage.back_up(file)) return false;
    return storage.write(file, doc);
}

void put_unlocks(IniDoc& doc, const GameState& state) {
    for_each_unlock(state, [&](const std::string& key, int value, UnlockKind) {
        doc.set_string(kUnlockSection, key, encode_number(value));
    });
}

// Opens `file`, lets `change` set its keys and writes it back with every other key kept.
template <class F>
bool update(Storage& storage, const char* file, F&& change) {
    IniDoc doc = storage.read(file);
    const Unread unread = unread_keys(doc, file);
    change(doc);
    return rewrite(storage, file, unread, doc);
}

}  // namespace

std::string encode_number(std::int64_t value) { return base64_encode(std::to_string(value)); }

std::optional<std::int64_t> decode_number(std::string_view text) {
    const std::optional<std::string> digits = base64_decode(text);
    if (!digits) return std::nullopt;
    // Whole numbers are read exactly, however large; only other decimal text goes by double.
    const char* end = digits->data() + digits->size();
    std::int64_t value = 0;
    const auto [stop, error] = std::from_chars(digits->data(), end, value);
    if (error == std::errc{} && stop == end) return value;
    const std::optional<double> number = parse_decimal(*digits);
    if (!number) return std::nullopt;
    return whole_part(*number);
}

void SaveFiles::load(GameState& state) {
    load_unlocks(state);
    load_progress(state);
}

void SaveFiles::load_unlocks(GameState& state) {
    IniDoc doc = storage_.read(kUnlockFile);
    bool exact = true;
    get_unlocks(doc, state, exact);
    // The gold board, board 9, chip set 9 and the "UE" item (which is what offers board 9
    // and chip set 9) belong to every player, whatever the file says.
    state.u_b[8] = state.u_b[9] = state.u_c[9] = state.u_UE = 1;
    const Unread unread = exact ? Unread{} : unread_keys(doc, kUnlockFile);
    put_unlocks(doc, state);
    rewrite(storage_, kUnlockFile, unread, doc);
}

void SaveFiles::load_progress(GameState& state) {
    bool exact = true;
    get_progress(storage_.read(kProgressFile), state, exact);
}

bool SaveFiles::write_power_up(const GameState& state, PowerUp which) {
    const StockKey& stock = kStockKeys[static_cast<std::size_t>(which)];
    return update(storage_, kUnlockFile, [&](IniDoc& doc) {
        doc.set_string(kUnlockSection, stock.key, encode_number(state.*stock.field));
    });
}

bool SaveFiles::write_unlocks(const GameState& state) {
    return update(storage_, kUnlockFile, [&](IniDoc& doc) {
        put_unlocks(doc, state);
        doc.set_number(kUnlockSection, "biu", state.board_in_use);
        doc.set_number(kUnlockSection, "ciu", state.chips_in_use);
        doc.set_number(kUnlockSection, "bgiu", state.bg_in_use);
    });
}

bool SaveFiles::write_stars(const GameState& state) {
    return update(storage_, kProgressFile,
                  [&](IniDoc& doc) { doc.set_string("stars", "ammount", encode_number(state.stars)); });
}

bool SaveFiles::write_best_score(const GameState& state) {
    return update(storage_, kProgressFile,
                  [&](IniDoc& doc) { doc.set_string("best", "score", encode_number(state.bestscore)); });
}

bool SaveFiles::write_best_score2(const GameState& state) {
    return update(storage_, kProgressFile,
                  [&](IniDoc& doc) { doc.set_string("best", "score2", encode_number(state.bestscore2)); });
}

bool SaveFiles::write_tutorial_done() {
    return update(storage_, kProgressFile, [](IniDoc& doc) {
        doc.set_number("tut", "done", 1);
        doc.set_number("tut", "howto", 1);  // finished in play: the next classic game offers How to play
    });
}

bool SaveFiles::write_how_to_play_offered() {
    return update(storage_, kProgressFile, [](IniDoc& doc) { doc.set_number("tut", "howto", 0); });
}

bool SaveFiles::write_stats(const GameState& state) {
    return update(storage_, kProgressFile, [&](IniDoc& doc) { put_stats(doc, state.stats); });
}

bool SaveFiles::write_sound(const GameState& state) {
    return update(storage_, kProgressFile, [&](IniDoc& doc) { doc.set_number("mute", "off", state.sound); });
}

namespace {

constexpr int kBackupVersion = 1;

// Every number of a backup with its range, as f(name, field, low, high): the unlock
// record under its file's keys, the rest under the record's names.
template <class State, class F>
void for_each_backed_up(State& s, F&& f) {
    constexpr std::int64_t kAnyScore = std::numeric_limits<std::int64_t>::max();
    f("stars", s.stars, 0, kMaxCount);
    f("bestscore", s.bestscore, 0, kAnyScore);
    f("bestscore2", s.bestscore2, 0, kAnyScore);
    for (const EquippedKey& e : kEquippedKeys) f(e.key, s.*e.field, 0, e.last);
    for_each_unlock(s, [&](const std::string& key, auto& field, UnlockKind kind) {
        f(key.c_str(), field, 0, kind == UnlockKind::counter ? kMaxCount : 1);
    });
}

}  // namespace

nlohmann::json progress_backup(const GameState& state) {
    nlohmann::json out = {{"version", kBackupVersion}, {"tut", state.tut >= 1 ? 1 : 0}};
    for_each_backed_up(state, [&](const char* name, const auto& field, std::int64_t, std::int64_t) { out[name] = field; });
    return out;
}

bool replace_progress(Storage& storage, const nlohmann::json& backup) {
    if (!backup.is_object() || backup.find("version") == backup.end() || backup["version"] != kBackupVersion) return false;
    GameState moved;
    bool whole = true;
    auto number = [&](const char* name, std::int64_t low, std::int64_t high) -> std::int64_t {
        const auto it = backup.find(name);
        if (it == backup.end() || !it->is_number_integer() || *it < low || *it > high) {
            whole = false;
            return low;
        }
        return it->get<std::int64_t>();
    };
    for_each_backed_up(moved, [&](const char* name, auto& field, std::int64_t low, std::int64_t high) {
        field = static_cast<std::remove_reference_t<decltype(field)>>(number(name, low, high));
    });
    moved.tut = static_cast<double>(number("tut", 0, 1));
    if (!whole) return false;
    moved.u_b[8] = moved.u_b[9] = moved.u_c[9] = moved.u_UE = 1;  // every player's, as at start-up

    // The device's own keys (sound, stats, the How to play offer) stay as they are.
    const IniDoc unlocks_before = storage.read(kUnlockFile);
    IniDoc unlocks = storage.read(kUnlockFile), progress = storage.read(kProgressFile);
    put_unlocks(unlocks, moved);
    for (const EquippedKey& e : kEquippedKeys) unlocks.set_number(kUnlockSection, e.key, moved.*e.field);
    progress.set_string("stars", "ammount", encode_number(moved.stars));
    progress.set_string("best", "score", encode_number(moved.bestscore));
    progress.set_string("best", "score2", encode_number(moved.bestscore2));
    progress.set_number("tut", "done", moved.tut);

    if (!storage.back_up(kUnlockFile) || !storage.back_up(kProgressFile)) return false;
    if (!storage.write(kUnlockFile, unlocks)) return false;
    if (storage.write(kProgressFile, progress)) return true;
    storage.write(kUnlockFile, unlocks_before);
    return false;
}

void load_saves(Runtime& rt) {
    GameState& s = state(rt);
    SaveFiles saves(rt.storage());
    saves.load_unlocks(s);
    s.TD = s.moves2 = s.dead = s.new_game = s.freeze = s.pop = s.timermode = s.twozerofoureight = 0;
    s.slot.fill(ObjectId{});
    saves.load_progress(s);
    s.moves = 0;
    s.multi = 1;
    rt.audio().set_master_volume(s.sound);
}
