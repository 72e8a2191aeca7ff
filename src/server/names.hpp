// Players' names: 1 to 16 characters, each a letter or digit of any script (with the
// marks that letters of many scripts are written with), a space, '.', '_' or '-'.
// Control, invisible and direction-changing characters are refused.
#pragma once

#include <string>
#include <string_view>

inline constexpr int kMaxNameCharacters = 16;

// Empty when `name` (UTF-8) is a good name, else why not, in a sentence for the player.
std::string name_fault(std::string_view name);
