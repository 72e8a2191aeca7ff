// What the shop sells: three families of looks (chip sets, boards, backgrounds), each item
// owned or not and one of each family equipped, and three power-ups counted in uses. The
// facts of every family live in one table here; ownership and equipment live in GameState
// and persist through the unlock record of the save files.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kit/game_state.hpp"

namespace shop {

// In the order of the shop's tabs, left to right.
enum class Family { chip_sets, boards, backgrounds };
inline constexpr Family kFamilies[] = {Family::chip_sets, Family::boards, Family::backgrounds};

struct FamilyInfo {
    int tab;   // the shop tab that browses it
    int count; // items 0 .. count - 1, in shop order
    int price; // coins, the same for every item of the family
    // Items every player owns from the start and that are never for sale (bit k: item k).
    unsigned always_owned;
    std::string_view category;  // analytics category of a purchase
    std::string_view code;      // analytics action: the code and the item's number ("B3")
    // The collection achievement: owned when items 0 .. collection - 1 are all owned, and,
    // with needs_ue, the "UE" item too (it stands for chip set 9, which the test skips).
    int collection;
    bool needs_ue;
    std::string_view achievement;
};

const FamilyInfo& info(Family family);
// The name a look is shown under in the shop ("Pastel", "Wood", "Night sky"); empty
// outside its family.
std::string_view look_name(Family family, int index);

// owned(family, index): 0 or 1, the item's ownership flag.
int owned(const GameState& state, Family family, int index);
// The equipped item of the family.
int equipped(const GameState& state, Family family);
// Equips an item; the caller has checked that it is owned.
void equip(GameState& state, Family family, int index);
// Marks an item owned.
void grant(GameState& state, Family family, int index);
// The analytics action of buying the item with coins ("C4"); none for the items every
// player owns, which are never bought.
std::optional<std::string> purchase_action(Family family, int index);

// The power-ups, in the shop's order. A bundle of uses costs the same for each.
enum class PowerUp { freezer, popper, booster };
inline constexpr int kPowerUps = 3;
inline constexpr int kBundleUses = 5;
inline constexpr int kBundlePrice = 10;
std::string_view power_up_action(PowerUp which);  // "Freezer", the analytics action of a bundle
int uses(const GameState& state, PowerUp which);
void add_uses(GameState& state, PowerUp which, int count);

// Whether the family's collection achievement is earned.
bool collection_complete(const GameState& state, Family family);

}  // namespace shop
