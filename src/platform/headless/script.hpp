// The runner's script language: one command a line, `#` comments, blank lines skipped.
// A script is parsed and checked whole before anything runs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

struct ScriptCommand {
    int line = 0;
    std::string name;                // "frames", "press", ...
    std::vector<double> numbers;     // coordinates, counts, levels, a value
    std::vector<std::string> words;  // a key, a field, a screen, a path, on/off, a source
    nlohmann::json data;             // the JSON of `event`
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

// Parses the whole script; the first bad line is the error. Numbers are finite decimal
// text; whole numbers (counts, columns, levels) are digits with an optional minus sign.
std::variant<std::vector<ScriptCommand>, ScriptError> parse_script(const std::string& text, const ScriptChecks& checks);
