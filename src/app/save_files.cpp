#include "app/save_files.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/base64.hpp"

namespace {

// The one section of "cu.ini".
constexpr const char* kUnlockSection = "u";

// One coin fewer than the cheapest item: a new player wins coins before the first buy.
constexpr std::int64_t kStartingCoins = 9;

template <class T>
T saturate(std::int64_t value) {
    return static_cast<T>(std::clamp<std::int64_t>(value, std::numeric_limits<T>::min(),
                                                   std::numeric_limits<T>::max()));
}

// The whole part of a finite `value`, held within the range of int64_t.
std::int64_t whole_part(double value) {
    if (value >= 0x1p63) return std::numeric_limits<std::int64_t>::max();
    if (value < -0x1p63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

int read_plain_int(const IniDoc& doc, const char* section, const char* key, int fallback) {
    return saturate<int>(whole_part(doc.get_number(section, key, fallback)));
}

// The three kinds of encoded key in "cu.ini".
enum class UnlockKind {
    owned_at_start,  // board 0, chip set 0, background 0: a missing key means owned
    flag,
    counter,  // a power-up stock, never stored as a plain flag
};

int read_unlock(const IniDoc& doc, const std::string& key, UnlockKind kind) {
    const std::string text = doc.get_string(kUnlockSection, key, kind == UnlockKind::owned_at_start ? "1" : "0");
    // Older files hold flags as a bare "1" or "0"; an absent key reads as one too.
    if (text == "0") return 0;
    if (text == "1" && kind != UnlockKind::counter) return 1;
    return saturate<int>(decode_number(text).value_or(0));
}

// "ammount", "score" and "score2": a missing key gives `absent`, while a stored zero is the
// encoded 0, so a player who spent every coin keeps a balance of 0, not 9.
std::int64_t read_tally(const IniDoc& doc, const char* section, const char* key, std::int64_t absent) {
    const std::string text = doc.get_string(section, key, "0");
    if (text == "0") return absent;
    return decode_number(text).value_or(0);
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

void put_unlocks(IniDoc& doc, const GameState& state) {
    for_each_unlock(state, [&](const std::string& key, int value, UnlockKind) {
        doc.set_string(kUnlockSection, key, encode_number(value));
    });
}

// Opens `file`, lets `change` set its keys and writes it back with every other key kept.
template <class F>
bool update(Storage& storage, const char* file, F&& change) {
    IniDoc doc = storage.read(file);
    change(doc);
    return storage.write(file, doc);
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
    // An equipped code outside its family (a damaged or hand-edited file) would name a
    // picture that does not exist: it reads as the default item instead.
    auto equipped = [&](const char* key, int last) {
        const int code = read_plain_int(doc, kUnlockSection, key, 0);
        return code >= 0 && code <= last ? code : 0;
    };
    state.board_in_use = equipped("biu", 9);
    state.chips_in_use = equipped("ciu", 9);
    state.bg_in_use = equipped("bgiu", 8);
    for_each_unlock(state, [&](const std::string& key, int& field, UnlockKind kind) {
        field = read_unlock(doc, key, kind);
    });
    // The gold board, board 9, chip set 9 and the "UE" item (which is what offers board 9
    // and chip set 9) belong to every player, whatever the file says.
    state.u_b[8] = state.u_b[9] = state.u_c[9] = state.u_UE = 1;
    put_unlocks(doc, state);
    storage_.write(kUnlockFile, doc);
}

void SaveFiles::load_progress(GameState& state) {
    const IniDoc doc = storage_.read(kProgressFile);
    state.sound = read_plain_int(doc, "mute", "off", 1);
    state.tut = doc.get_number("tut", "done", 0);
    state.stars = read_tally(doc, "stars", "ammount", kStartingCoins);
    state.bestscore = read_tally(doc, "best", "score", 0);
    state.bestscore2 = read_tally(doc, "best", "score2", 0);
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
    return update(storage_, kProgressFile, [](IniDoc& doc) { doc.set_number("tut", "done", 1); });
}

bool SaveFiles::write_sound(const GameState& state) {
    return update(storage_, kProgressFile, [&](IniDoc& doc) { doc.set_number("mute", "off", state.sound); });
}
