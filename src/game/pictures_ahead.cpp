#include "game/pictures_ahead.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "art/catalogue.hpp"
#include "kit/game_state.hpp"
#include "platform/headless/runner.hpp"
#include "platform/storage.hpp"
#include "registry/registry.hpp"

namespace {

struct Next {
    std::string_view from, to;
    int frames;  // long enough for what it shows first: the deal, the count-up and buttons
};
constexpr std::array kNext{Next{"TitleScreen", "GameScreen", 150}, Next{"GameScreen", "GameOverScreen", 240}};

// The rehearsal's saves: none to read, and what it writes is forgotten.
class NoSaves : public Storage {
public:
    IniDoc read(const std::string&) override { return {}; }
    bool write(const std::string&, const IniDoc&) override { return true; }
    std::optional<std::string> back_up(const std::string&) override { return std::string(); }
    std::optional<std::string> read_text(const std::string&) override { return std::nullopt; }
    bool write_text(const std::string&, std::string_view) override { return true; }
};

// A picture this small is worth painting in every frame, so that a chip set's other
// chips are ready too: the frames of a large one (a board look) are each a screenful.
constexpr long kAllFramesArea = 20'000;

}  // namespace

std::vector<std::pair<std::string, int>> rehearsed_pictures(const Runtime& live) {
    const auto next = std::find_if(kNext.begin(), kNext.end(), [&](const Next& n) { return n.from == live.screen().kind(); });
    if (next == kNext.end()) return {};
    HeadlessRunner rehearsal(make_game(), [](Log&) { return std::make_unique<NoSaves>(); }, 1);
    Runtime& rt = rehearsal.runtime();
    state(rt) = state(live);
    rt.start(std::string(next->to));
    std::vector<std::pair<std::string, int>> seen;
    const auto see = [&](const std::string& name, int frame) {
        if (std::find(seen.begin(), seen.end(), std::pair{name, frame}) == seen.end()) seen.emplace_back(name, frame);
    };
    for (int f = 0; f < next->frames; ++f) {
        rehearsal.frames(1);
        for (const DrawCommand& c : rehearsal.last_frame().commands()) {
            if (c.type != DrawCommand::Type::Sprite) continue;
            const art::Sprite* sprite = art::find(c.name);
            if (sprite && long{sprite->w} * sprite->h <= kAllFramesArea)
                for (int k = 0; k < sprite->frames; ++k) see(c.name, k);
            else
                see(c.name, c.frame);
        }
    }
    return seen;
}
