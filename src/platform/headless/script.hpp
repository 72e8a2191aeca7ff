// The runner's script language: one command a line, `#` comments, blank lines skipped.
// A script is parsed and checked whole before anything runs; each command is its own
// small struct, and the runner visits them.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/geometry.hpp"

namespace script {

struct Frames { int count = 0; };
// The touch goes down, moves, goes up; a tap is a press and a release a frame apart.
struct Press { Vec2 at; };
struct Move { Vec2 at; };
struct Release { Vec2 at; };
struct Tap { Vec2 at; };
struct Key { std::string name; };
struct Pad { std::string button; };
struct Type { std::string text; };  // typed text, as a keyboard sends it  // a game controller's button, by SDL's name
struct Set { std::string field; double value = 0; };
struct Place { int column = 0; std::vector<int> levels; };  // bottom first
struct Goto { std::string screen; };
// The device's display size, and how much of its top and bottom a notch and a home
// indicator cover.
struct Display { Vec2 size; double top = 0, bottom = 0; };
struct Network { bool on = false; };
struct Services { bool on = false; };
struct Event { std::string source; nlohmann::json data; };
// Runs no frame: waits, at most kOnlineWaitSeconds of real time, until the online services
// have nothing in flight or queued.
struct OnlineWait {};
inline constexpr double kOnlineWaitSeconds = 10;
struct Dump { std::optional<std::string> path; };  // none: standard output
struct Quit {};
struct Shot { std::string path; };

}  // namespace script

using ScriptAction = std::variant<script::Frames, script::Press, script::Move, script::Release, script::Tap,
                                  script::Key, script::Pad, script::Type, script::Set, script::Place, script::Goto, script::Display, script::Network,
                                  script::Services, script::Event, script::OnlineWait, script::Dump, script::Quit, script::Shot>;

struct ScriptCommand {
    int line = 0;
    ScriptAction action;
};

// `text` with every control byte written as "\xNN", so that no message sends raw control
// bytes (colours, a bell, a terminal title) to the terminal that shows it.
std::string printable(std::string_view text);

struct ScriptError {
    int line = 0;
    std::string message;
    std::string text() const { return "script:" + std::to_string(line) + ": " + printable(message); }
};

struct ScriptChecks {
    // Whether a field of the record can be set, whether it can hold a value (a whole
    // number for a whole-number field, within its range), and whether a screen kind exists.
    std::function<bool(const std::string&)> known_field;
    std::function<bool(const std::string&, double)> field_takes;
    std::function<bool(const std::string&)> known_screen;
    bool can_shoot = false;
};

// A script's caps: a longer line, or more bytes in all, is refused before anything runs,
// so an endless source (a device, a runaway generator) cannot eat the memory.
inline constexpr std::size_t kMaxScriptLine = 4096;
inline constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;

// The whole text of a script from the descriptor `fd`, read up to kMaxScriptBytes + 1
// bytes: more is refused at the line where the cap falls.
std::variant<std::string, ScriptError> read_script(int fd);

// Parses the whole script; the first bad line is the error (a line over kMaxScriptLine
// bytes, or a key or controller button the game does not know, among them). Numbers are finite decimal
// text; whole numbers (counts, columns, levels) are digits with an optional minus sign.
std::variant<std::vector<ScriptCommand>, ScriptError> parse_script(const std::string& text, const ScriptChecks& checks);
