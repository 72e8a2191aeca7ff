/*
 * Takes a new board through the stages held in `move`, advanced by on_frame(): scroll the view in,
 * place the whole deal within one call, then bring the chips down over many frames. deal() finds
 * each chip's resting place from the column tops in the game state, build() lifts that finished
 * layout and lists its chips in `ids`, and opening_drop() walks the list with `count` and `drops`.
 * A finished drop and a kept board both end in finish(), and the builder's removal is what starts
 * the Board's clock.
 */
#include "core/board_builder.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "build_settings.hpp"
#include "core/board.hpp"
#include "core/board_geometry.hpp"
#include "core/board_hooks.hpp"
#include "core/chip.hpp"
#include "core/length_timers.hpp"
#include "core/slots.hpp"
#include "kit/game_state.hpp"
#include "platform/audio.hpp"
#include "platform/json_ref.hpp"
#include "platform/runtime.hpp"

namespace presets {
//                                                 2  4  8 16 32 64 128 256 512 1024
const std::array<std::array<int, 10>, 10> kCounts{{{4, 8, 3, 4, 2, 1, 2, 0, 1, 1},
                                                   {4, 6, 4, 4, 2, 1, 2, 0, 1, 1},
                                                   {6, 7, 3, 4, 2, 3, 1, 2, 2, 0},
                                                   {4, 2, 6, 4, 0, 4, 3, 3, 1, 0},
                                                   {4, 4, 5, 4, 0, 0, 3, 2, 2, 0},
                                                   {6, 3, 5, 2, 1, 4, 5, 2, 1, 0},
                                                   {4, 4, 5, 2, 3, 3, 5, 0, 2, 0},
                                                   {2, 5, 7, 5, 3, 0, 2, 4, 1, 0},
                                                   {4, 4, 1, 4, 3, 5, 0, 2, 0, 1},
                                                   {2, 9, 1, 5, 2, 1, 2, 0, 1, 1}}};

// Preset 0 gives 26 entries: four 0s, eight 1s, three 2s and so on up to one 9. `p` is not checked
// and must be 0 to 9.
std::vector<int> levels(int p) {
    std::vector<int> out;
    for (int level = 0; level < 10; ++level)
        for (int n = 0; n < kCounts[p][level]; ++n) out.push_back(level);
    return out;
}
}  // namespace presets

// The builders' on_removed() still applies here, so a deal cut short also arms the clock and
// clears the chips left above the board.
void end_board_builders(Screen& screen) { screen.remove_all<BoardBuilder>(); }

bool falling_in(const Screen& screen, ObjectId chip) {
    bool falling = false;
    screen.each<BoardBuilder>([&](const BoardBuilder& b) { falling = falling || b.still_falling(chip); });
    return falling;
}

bool BoardBuilder::still_falling(ObjectId chip) const {
    if (move != kOpeningDrop) return false;
    // ids[0 .. landed) have come to rest; the one falling now and those after it have not.
    const int landed = count - 1 - (drops.is_zero() ? 0 : 1);
    // With the third chip falling, `count` is already 4 and `drops` is set, so landed is 2 and the
    // search starts at ids[2], the falling chip itself.
    return std::find(ids.begin() + std::clamp(landed, 0, size), ids.end(), chip) != ids.end();
}

void BoardBuilder::on_create() {
    Screen& s = screen();
    // Until the tutorial is done, the first board of a game is the tutorial's.
    if (state(*this).tut == 0 && board_hooks().deal_tutorial_board) {
        // Set before the removal below, so that on_removed() leaves the tutorial's board and the
        // clock alone.
        handed_over_ = true;
        board_hooks().deal_tutorial_board(s);
        return remove();
    }
    // One game timer is shared by all the boards of a game, while each builder that deals or keeps
    // a board adds a board timer of its own.
    if (!s.exists<GameLengthTimer>()) s.create<GameLengthTimer>(0, 0);
    s.create<BoardLengthTimer>(0, 0);
    move = state(*this).scroll == 1 ? kBuild : kScrollIn;
}

void BoardBuilder::on_key(std::string_view name) {
    if (name == "R") runtime().restart_screen();
}

void BoardBuilder::on_frame() {
    switch (move) {
        case kScrollIn: scroll_in(); break;
        case kBuild: build(); break;
        case kOpeningDrop: opening_drop(); break;
    }
}

void BoardBuilder::scroll_in() {
    Screen& s = screen();
    const double rest = s.rest_y;
    if (s.view.y < rest) s.view.y += 50;
    // The last step may overshoot and is corrected in the same call: from 0 with a rest of 120 the
    // view goes 50, 100, then 150, which becomes 120.
    if (s.view.y >= rest - 1) {
        s.view.y = rest;
        // Kept in the game state, so a later builder that finds it set skips the scroll and starts
        // at kBuild.
        state(*this).scroll = 1;
        move = kBuild;
    }
}

void BoardBuilder::build() {
    if (keep_board) return finish();
    while (!deal()) {
        if (!deal_again_in_place) {
            runtime().restart_screen();
            // No stage has the value 0, so on_frame() does nothing more while the restart is
            // pending.
            move = 0;
            return;
        }
    }
    Screen& s = screen();
    list.clear();
    ids.clear();
    s.each<Chip>([&](Chip& chip) {
        // Every chip moves up by the same distance, which keeps the layout that deal() settled.
        chip.y -= kLiftedBy;
        ids.push_back(chip.id());
    });
    size = static_cast<int>(ids.size());
    // `count` is the number, from 1, of the next chip to release, so that chip is ids[count - 1].
    count = 1;
    drops = ObjectId{};
    move = kOpeningDrop;
}

std::vector<int> BoardBuilder::levels_to_deal() {
    Rng& rng = runtime().rng();
    rng.reseed();
    std::vector<int> levels = presets::levels(rng.range(0, 9));
    rng.shuffle(levels);
    return levels;
}

// One try at dealing a preset over the empty board. When no column fits some chip it
// takes back the chips it placed and returns false.
bool BoardBuilder::deal() {
    Screen& s = screen();
    GameState& st = state(*this);
    list = levels_to_deal();
    st.slot.fill(ObjectId{});

    auto good = [&](int k, int level) {
        if (st.slot[k].is_zero()) return true;
        const Chip* top = s.get<Chip>(st.slot[k]);
        // An equal level on top would be a ready merge, and a top chip at kTopRowY leaves no room
        // above it; y grows downwards.
        return top && top->level != level && top->y > geo::kTopRowY;
    };
    ids.clear();
    cursor = 0;
    for (const int level : list) {
        check = 0;
        while (!good(cursor, level)) {
            cursor = (cursor + 1) % geo::kColumns;
            if (++check == 10) {  // ten looks have visited every column: no column fits
                for (ObjectId id : ids)
                    if (Chip* chip = s.get<Chip>(id)) {
                        chip->pop = 1;
                        chip->remove();
                    }
                ids.clear();
                return false;
            }
        }
        Chip& chip = s.create<Chip>(geo::kColumnLeft[cursor], kDealY, level);
        ids.push_back(chip.id());
        st.slot[cursor] = chip.id();
        // Settled before the next chip is tried, because good() reads this chip's y to tell
        // whether its column has room.
        s.move_down_to_contact(chip);
        cursor = (cursor + 1) % geo::kColumns;
    }
    return true;
}

void BoardBuilder::opening_drop() {
    Screen& s = screen();
    if (drops.is_zero() && count <= size) {
        drops = ids[count - 1];
        count += 1;
    }
    // Up to 8 steps of 35, so a chip falls at most 280 a frame, with contact tested at each step
    // rather than once for the whole distance.
    for (int step = 0; step < kDropStepsPerFrame; ++step) {
        Chip* chip = s.get<Chip>(drops);
        bool landed = true;  // a chip that has gone is waited for no longer
        if (chip && s.place_free(*chip, 0, kDropStep)) {
            chip->y += kDropStep;
            // A chip that meets nothing below would never land by contact, so falling past the
            // limit ends its turn unless has_fall_out() says otherwise.
            landed = has_fall_out() && chip->y > s.height + kFallOut;
        } else if (chip) {
            s.move_down_to_contact(*chip);
            runtime().audio().play("tap");
            landed = true;
        }
        if (!landed) continue;
        drops = ObjectId{};
        // `count` moved on when the chip was released, so it exceeds `size` once the last one is
        // out: with 26 chips it is then 27.
        if (count > size) finish();
        break;
    }
}

void BoardBuilder::finish() {
    ids.clear();
    if (board_hooks().start_hint) board_hooks().start_hint(screen());
    refresh_slots(screen());
    on_dealt();
    remove();
}

// Play starts on the new board: the clock, the end count, and no chip above the board.
void BoardBuilder::on_removed() {
    if (handed_over_) return;
    Screen& s = screen();
    if (Board* board = s.first<Board>()) {
        // Replaces the short re-arms that Board::tick() makes while a builder exists, so play
        // opens with a full second before the first tick.
        if (state(*this).timermode == 1) board->arm_clock(settings::kFrameRate + 1);
        board->wait = 0;
    }
    s.each<Chip>([](Chip& chip) {
        if (chip.y < geo::kBoardTop) {
            chip.pop = 1;
            chip.remove();
        }
    });
}

void BoardBuilder::describe(nlohmann::json& out) const {
    out["move"] = move;
    out["list"] = list;
    nlohmann::json refs = nlohmann::json::array();
    for (ObjectId id : ids) refs.push_back(json_ref(screen(), id));
    out["ids"] = refs;
    out["size"] = size;
    out["count"] = count;
    out["drops"] = json_ref(screen(), drops);
    // Written as the column's x position, not as its index.
    out["cursor"] = json_number(geo::kColumnLeft[cursor]);
    out["check"] = check;
}
