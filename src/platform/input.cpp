/*
 * Two fixed tables decide which names count as input: one pairs controller buttons with keys, the
 * other lists the keys accepted by name. Both button queries share one linear search, so they
 * agree on which buttons exist.
 */
#include "platform/input.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Every button of SDL's game controller, by its name, and the key it stands for.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kPadButtons{{
    {"a", "Return"},
    {"b", "Escape"},
    {"x", "F"},
    {"y", "B"},
    {"back", ""},
    {"guide", ""},
    {"start", "Start"},
    {"leftstick", ""},
    {"rightstick", ""},
    {"leftshoulder", "LeftShoulder"},
    {"rightshoulder", "RightShoulder"},
    {"dpup", "Up"},
    {"dpdown", "Down"},
    {"dpleft", "Left"},
    {"dpright", "Right"},
}};

const std::pair<std::string_view, std::string_view>* find(std::string_view button) {
    for (const auto& entry : kPadButtons)
        if (entry.first == button) return &entry;
    return nullptr;
}

}  // namespace

// An empty result covers both an unlisted button and a listed one without a key, such as "guide";
// is_pad_button tells the two apart.
std::string_view pad_key(std::string_view button) {
    const auto* entry = find(button);
    return entry ? entry->second : std::string_view{};
}

bool is_pad_button(std::string_view button) { return find(button) != nullptr; }

bool is_game_key(std::string_view name) {
    static constexpr std::string_view kKeys[] = {"Left", "Right", "Up", "Down", "Return", "Space", "Tab",
                                                 "Shift+Tab", "Escape", "Backspace", "R", "F", "B", "P"};
    // The length test comes first, so an empty name never has its first character read.
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '6') return true;
    return std::find(std::begin(kKeys), std::end(kKeys), name) != std::end(kKeys);
}
