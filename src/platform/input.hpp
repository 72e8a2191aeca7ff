// Input as the backends deliver it: one touch (the mouse on the desktop) and keys,
// in the game's design space. The runtime turns these into object handlers.
#pragma once

#include <string>
#include <variant>

#include "platform/geometry.hpp"

struct TouchBegan { Vec2 position; };
struct TouchMoved { Vec2 position; };
struct TouchEnded { Vec2 position; };
struct KeyPressed { std::string name; };  // "R", "Up", "1" ...

using InputEvent = std::variant<TouchBegan, TouchMoved, TouchEnded, KeyPressed>;
