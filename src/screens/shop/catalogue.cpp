/*
 * Answers what the shop sells and who owns it, as plain functions over a GameState that the caller
 * passes in. Each family's facts come from one table, while two small helpers, flags and
 * equipped_field, find where the state keeps its ownership flags and its equipped item. Nothing
 * here takes coins or saves: BuyButton changes a copy of the state through these functions and
 * keeps it only once it is written.
 */
#include "screens/shop/catalogue.hpp"

#include <algorithm>
#include <array>

#include "build_settings.hpp"

namespace shop {
namespace {

// The price of the cheapest goods (a background, a bundle of power-ups) is one coin
// more than a new player starts with, so the first buy follows the first coins won.
constexpr std::array<FamilyInfo, 3> kTable{{
    // Chip set 9 is the special set that comes with the "UE" item.
    {2, 10, 15, 1u << 9, "Chips", "C", 9, true, settings::kAchAllChips},
    // Board 8 is the gold board, 9 the royal board: both belong to every player.
    {3, 10, 15, (1u << 8) | (1u << 9), "Boards", "B", 10, false, settings::kAchAllBoards},
    {4, 9, 10, 0, "Backgrounds", "BG", 9, false, settings::kAchAllBackgrounds},
}};

// One mapping serves reading and writing: a const state gives a span of const int, a changeable
// one a span of int. The span looks into the state's own array and does not check an index, so
// callers test in_family first.
template <class State>
auto flags(State& state, Family family) {
    using Flag = std::conditional_t<std::is_const_v<State>, const int, int>;
    switch (family) {
        case Family::chip_sets: return std::span<Flag>(state.u_c);
        case Family::boards: return std::span<Flag>(state.u_b);
        case Family::backgrounds: break;
    }
    return std::span<Flag>(state.u_bg);
}

// A pointer to member lets equipped read and equip write through the same choice of field.
int GameState::* equipped_field(Family family) {
    switch (family) {
        case Family::chip_sets: return &GameState::chips_in_use;
        case Family::boards: return &GameState::board_in_use;
        case Family::backgrounds: break;
    }
    return &GameState::bg_in_use;
}

struct PowerUpInfo {
    std::string_view action;
    int GameState::* counter;
};
// Indexed by the PowerUp value, so the rows must stay in the enum's order: freezer, popper,
// booster.
constexpr std::array<PowerUpInfo, kPowerUps> kPowerUpTable{{
    {"Freezer", &GameState::pu_freezer},
    {"Popper", &GameState::pu_popper},
    {"Booster", &GameState::pu_booster},
}};

bool in_family(Family family, int index) { return index >= 0 && index < info(family).count; }

}  // namespace

// The rows of kTable must follow the order of Family, whose value is the index.
const FamilyInfo& info(Family family) { return kTable[static_cast<std::size_t>(family)]; }

int owned(const GameState& state, Family family, int index) {
    // The range test comes first and stops the lookup for a bad index. Only a flag of exactly 1
    // counts, and always_owned is not consulted, so board 8 is owned here only when its flag is
    // set.
    return in_family(family, index) && flags(state, family)[index] == 1 ? 1 : 0;
}

std::string_view look_name(Family family, int index) {
    static constexpr std::array<std::string_view, 10> kChipSets{"Pastel", "Sea",   "Neon",  "Candy",  "Forest",
                                                               "Dusk",   "Slate", "Retro", "Aurora", "Gems"};
    static constexpr std::array<std::string_view, 10> kBoards{"Indigo", "Wood",   "Marble", "Slate", "Pastel",
                                                             "Metal",  "Lagoon", "Cosmic", "Gold",  "Royal"};
    static constexpr std::array<std::string_view, 9> kBackgrounds{"Snow",   "Charcoal", "Plum",      "Sunset", "Confetti",
                                                                 "Meadow", "Rose",     "Night sky", "Mist"};
    // Each name list must be as long as its family's count in kTable, since this test is the only
    // guard on the index.
    if (!in_family(family, index)) return {};
    const auto k = static_cast<std::size_t>(index);
    switch (family) {
        case Family::chip_sets: return kChipSets[k];
        case Family::boards: return kBoards[k];
        case Family::backgrounds: break;
    }
    return kBackgrounds[k];
}

int equipped(const GameState& state, Family family) { return state.*equipped_field(family); }

void equip(GameState& state, Family family, int index) {
    // An index outside the family is ignored and the former look stays equipped.
    if (in_family(family, index)) state.*equipped_field(family) = index;
}

void grant(GameState& state, Family family, int index) {
    if (in_family(family, index)) flags(state, family)[index] = 1;
}

std::optional<std::string> purchase_action(Family family, int index) {
    const FamilyInfo& f = info(family);
    // The range test also keeps the shift valid. For boards the mask is 0x300: shifted by 8 it
    // gives 3, whose low bit is set, so there is no action; shifted by 3 it gives 96, low bit
    // clear, so the action is "B3".
    if (!in_family(family, index) || (f.always_owned >> index & 1u)) return std::nullopt;
    return std::string(f.code) + std::to_string(index);
}

std::string_view power_up_action(PowerUp which) { return kPowerUpTable[static_cast<std::size_t>(which)].action; }

int uses(const GameState& state, PowerUp which) {
    return state.*kPowerUpTable[static_cast<std::size_t>(which)].counter;
}

void add_uses(GameState& state, PowerUp which, int count) {
    // Bound by reference, so the assignment below changes the counter in the state itself.
    int& stock = state.*kPowerUpTable[static_cast<std::size_t>(which)].counter;
    stock = add_count(stock, count);
}

bool collection_complete(const GameState& state, Family family) {
    const FamilyInfo& f = info(family);
    // Chip sets test flags 0 to 8 and then u_UE in place of set 9. Boards test all ten, so the
    // flags of boards 8 and 9 must be set as well.
    const auto owned_flags = flags(state, family).first(static_cast<std::size_t>(f.collection));
    return (!f.needs_ue || state.u_UE == 1) &&
           std::all_of(owned_flags.begin(), owned_flags.end(), [](int v) { return v == 1; });
}

}  // namespace shop
