/*
 * Looks controller buttons up in a single table, so the check for a known button and the key it
 * maps to cannot disagree.
 */
#include "platform/input.hpp"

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

std::string_view pad_key(std::string_view button) {
    const auto* entry = find(button);
    // An unlisted button and a listed one with no key, such as "guide", both give an empty view;
    // is_pad_button tells them apart.
    return entry ? entry->second : std::string_view{};
}

bool is_pad_button(std::string_view button) { return find(button) != nullptr; }
