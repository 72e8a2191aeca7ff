// Feeds any bytes to the start-up load as both save files. Loading must never crash, and
// whatever it loads must come back unchanged after every writer has rewritten the files.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "kit/save_files.hpp"

namespace {

// Save files kept in memory as the bytes a disk would hold.
class MemoryStorage : public Storage {
public:
    std::map<std::string, std::string> files;

    IniDoc read(const std::string& name) override {
        const auto it = files.find(name);
        return it == files.end() ? IniDoc() : IniDoc::parse(it->second);
    }
    bool write(const std::string& name, const IniDoc& doc) override {
        files[name] = doc.to_bytes();
        return true;
    }
    std::optional<std::string> back_up(const std::string& name) override {
        if (!files.contains(name)) return std::string();
        files[name + ".bak"] = files[name];
        return name + ".bak";
    }
    std::optional<std::string> read_text(const std::string& name) override {
        const auto it = files.find(name);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool write_text(const std::string& name, std::string_view bytes) override {
        files[name] = std::string(bytes);
        return true;
    }
};

// Every key with its section and value, in document order. Comments, blank lines and
// sections without keys carry nothing the game reads, and a rewrite may move or drop them
// (a comment at the top becomes the file's own), so they are left out.
std::vector<std::string> entries(const IniDoc& doc) {
    std::vector<std::string> out;
    for (const std::string& section : doc.sections())
        for (const std::string& key : doc.keys(section))
            out.push_back("[" + section + "]" + key + "=" + doc.get_string(section, key, ""));
    return out;
}

auto saved_fields(const GameState& s) {
    return std::tie(s.board_in_use, s.chips_in_use, s.bg_in_use, s.pu_freezer, s.pu_popper, s.pu_booster,
                    s.u_b, s.u_c, s.u_bg, s.u_UE, s.stars, s.sound, s.tut, s.bestscore, s.bestscore2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // A rewritten document reads back with the same keys and values.
    const IniDoc doc = IniDoc::parse(bytes);
    if (entries(IniDoc::parse(doc.to_bytes())) != entries(doc)) std::abort();

    MemoryStorage storage;
    storage.files = {{kUnlockFile, bytes}, {kProgressFile, bytes}};
    SaveFiles saves(storage);
    GameState first;
    saves.load(first);

    saves.write_unlocks(first);
    for (auto which : {SaveFiles::PowerUp::freezer, SaveFiles::PowerUp::popper, SaveFiles::PowerUp::booster})
        saves.write_power_up(first, which);
    saves.write_stars(first);
    saves.write_best_score(first);
    saves.write_best_score2(first);
    saves.write_sound(first);

    GameState second;
    saves.load(second);
    if (saved_fields(first) != saved_fields(second)) std::abort();
    return 0;
}
