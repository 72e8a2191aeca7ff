// Input as the backends deliver it: one touch (the mouse on the desktop) and keys,
// in the game's design space. The runtime turns these into object handlers.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "platform/geometry.hpp"

// `by_key`: a touch the game itself makes for a key (the board's column cursor taps its
// column), so the player is still on the keys.
struct TouchBegan { Vec2 position; bool by_key = false; };
struct TouchMoved { Vec2 position; };
struct TouchEnded { Vec2 position; bool by_key = false; };
// Keys go by the names SDL gives them: "Left", "Return", "Space", "Tab", "Escape", "F",
// "1"; Shift+Tab is "Shift+Tab". A game controller's buttons arrive as keys too (pad_key).
struct KeyPressed { std::string name; };
// Text the player typed, in UTF-8: a character or a few (a system keyboard's word, an
// input method's composition). Its keys come as KeyPressed too where they have a name
// ("Space", "Backspace"); only a text field reads this.
struct TextTyped { std::string text; };

using InputEvent = std::variant<TouchBegan, TouchMoved, TouchEnded, KeyPressed, TextTyped>;

// What a game controller's button (by SDL's name: "a", "dpleft", "leftshoulder", ...)
// means to the game, as the name of a key: the d-pad is the arrows, A is Return, B is
// Escape, X and Y are the Freezer's and the Booster's keys; Start and the shoulders keep
// names of their own ("Start", "LeftShoulder", "RightShoulder"). Empty: the game leaves
// that button alone.
std::string_view pad_key(std::string_view button);
// Whether SDL names a controller button so.
bool is_pad_button(std::string_view button);
// Whether `name` is a key the game plays by or types with, by the name the desktop gives it ("Left",
// "Shift+Tab", "1" to "6", ...): the keys a browser passes on and a script may press.
bool is_game_key(std::string_view name);
