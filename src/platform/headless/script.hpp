// The runner's script language: one command a line, `#` comments, blank lines skipped.
// A script is parsed and checked whole before anything runs.
#pragma once

#include <functional>
#include <optional>
#include <string>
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

struct ScriptError {
    int line = 0;
    std::string message;
    std::string text() const { return "script:" + std::to_string(line) + ": " + message; }
};

struct ScriptChecks {
    // Whether a field of the record can be set, and a screen kind exists.
    std::function<bool(const std::string&)> known_field;
    std::function<bool(const std::string&)> known_screen;
    bool can_shoot = false;
};

// Parses the whole script; the first bad line is the error.
std::variant<std::vector<ScriptCommand>, ScriptError> parse_script(const std::string& text, const ScriptChecks& checks);
