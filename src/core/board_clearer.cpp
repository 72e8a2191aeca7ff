/*
 * Takes the chips off the board in random order, one per alarm, then hands over to a BoardBuilder.
 * Creation stores the chip ids in GameState; each alarm handles one entry and arms the next. While
 * this object exists Chip::on_removed returns early, so points are added here, without the
 * multiplier.
 */
#include "core/board_clearer.hpp"

#include <nlohmann/json.hpp>

#include "art/sounds.hpp"
#include "core/board_builder.hpp"
#include "core/chip.hpp"
#include "core/indicators.hpp"
#include "kit/game_state.hpp"
#include "platform/json_ref.hpp"
#include "platform/runtime.hpp"
#include "platform/services.hpp"

void BoardClearer::on_create() {
    GameState& s = state(*this);
    runtime().analytics().event("Moves to 2048", "Took " + std::to_string(s.moves2) + " moves to get to 2048");
    s.moves2 = 0;
    s.clearlist.clear();
    screen().each<Chip>([&](Chip& c) { s.clearlist.push_back(c.id()); });
    runtime().rng().shuffle(s.clearlist);
    size = static_cast<int>(s.clearlist.size()) - 1;
    count = 0;
    if (s.clearlist.empty()) return finish();
    alarm[0] = 15;
}

void BoardClearer::pop_next() {
    GameState& s = state(*this);
    Screen& sc = screen();
    if (count < static_cast<int>(s.clearlist.size())) {
        runtime().audio().play(art::sweep_sound(count + 1, static_cast<int>(s.clearlist.size())));
        if (Chip* chip = sc.get<Chip>(s.clearlist[count])) {
            // Level 9 still scores, 1 << 11 = 2048 points; a level 10 chip bursts and goes without
            // points.
            if (chip->level <= 9) {
                s.score += chip_points(chip->level);
                // In a timer game, creating the popup also adds seconds to the clock, up to its
                // cap.
                sc.create<MultiplierPopup>(chip->x, chip->y, 0);
            }
            sc.create<Burst>(chip->centre().x, chip->centre().y, 0);
            chip->remove();
        }
        // Advances even when the id no longer finds a chip, so the chain cannot stall.
        count += 1;
    }
    if (count >= static_cast<int>(s.clearlist.size())) return finish();
    alarm[0] = 5;
}

void BoardClearer::finish() {
    state(*this).clearlist.clear();
    screen().create<BoardBuilder>(0, 0).deal_again_in_place = true;
    remove();
}

void BoardClearer::describe(nlohmann::json& out) const {
    out["size"] = size;
    out["count"] = count;
}
