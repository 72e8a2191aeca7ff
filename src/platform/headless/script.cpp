#include "platform/headless/script.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>

#include "platform/decimal.hpp"
#include "platform/json_text.hpp"

namespace {

// Beyond this a coordinate is no place on any screen.
constexpr double kMaxCoordinate = 1e6;

bool parse_number(const std::string& word, double& out) {
    const std::optional<double> value = read_double(word);
    if (!value || !std::isfinite(*value)) return false;
    out = *value;
    return true;
}

bool parse_whole(const std::string& word, double& out) {
    long long whole = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, whole);
    if (ec != std::errc{} || ptr != end) return false;
    out = static_cast<double>(whole);
    return true;
}

std::vector<std::string> split(const std::string& line, std::string& rest_after_two) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) {
        words.push_back(w);
        if (words.size() == 2) {
            std::getline(in, rest_after_two);
            std::istringstream again(rest_after_two);
            std::string more;
            while (again >> more) words.push_back(more);
            break;
        }
    }
    return words;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::variant<std::vector<ScriptCommand>, ScriptError> parse_script(const std::string& text,
                                                                   const ScriptChecks& checks) {
    std::vector<ScriptCommand> commands;
    std::istringstream in(text);
    std::string raw;
    int line_no = 0;
    static const std::set<std::string> sources = {"ads", "title_ads", "push", "share"};
    while (std::getline(in, raw)) {
        ++line_no;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string line = raw;
        // `#` starts a comment, except inside the JSON of an event line.
        if (line.find_first_not_of(" \t") != std::string::npos && line.substr(line.find_first_not_of(" \t"), 5) != "event") {
            if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        }
        std::string rest;
        std::vector<std::string> w = split(line, rest);
        if (w.empty()) continue;
        if (w[0].starts_with("#")) continue;

        ScriptCommand c;
        c.line = line_no;
        c.name = w[0];
        auto fail = [&](std::string message) { return ScriptError{line_no, std::move(message)}; };
        const std::size_t args = w.size() - 1;
        auto numbers = [&](std::size_t from, bool whole) -> bool {
            for (std::size_t i = from; i < w.size(); ++i) {
                double v = 0;
                if (!(whole ? parse_whole(w[i], v) : parse_number(w[i], v))) return false;
                c.numbers.push_back(v);
            }
            return true;
        };

        if (c.name == "frames") {
            if (args != 1 || !numbers(1, true) || c.numbers[0] < 0 || c.numbers[0] > std::numeric_limits<int>::max())
                return fail("frames takes one whole number from 0 to " + std::to_string(std::numeric_limits<int>::max()));
        } else if (c.name == "press" || c.name == "move" || c.name == "release" || c.name == "tap") {
            if (args != 2 || !numbers(1, false) || std::fabs(c.numbers[0]) > kMaxCoordinate ||
                std::fabs(c.numbers[1]) > kMaxCoordinate)
                return fail(c.name + " takes two numbers X Y, each from -1000000 to 1000000");
        } else if (c.name == "key") {
            if (args != 1) return fail("key takes one key name");
            c.words.push_back(w[1]);
        } else if (c.name == "set") {
            if (args != 2) return fail("set takes a field and a number");
            if (checks.known_field && !checks.known_field(w[1])) return fail("no field named " + w[1]);
            c.words.push_back(w[1]);
            double v = 0;
            if (!parse_number(w[2], v)) return fail("set needs a number, not " + w[2]);
            if (checks.field_takes && !checks.field_takes(w[1], v)) return fail(w[1] + " cannot hold " + w[2]);
            c.numbers.push_back(v);
        } else if (c.name == "place") {
            if (args < 1 || !numbers(1, true)) return fail("place takes a column 1..6 and up to seven levels 0..10");
            if (c.numbers[0] < 1 || c.numbers[0] > 6) return fail("column must be 1..6");
            if (c.numbers.size() > 8) return fail("a column holds at most seven chips");
            for (std::size_t i = 1; i < c.numbers.size(); ++i)
                if (c.numbers[i] < 0 || c.numbers[i] > 10) return fail("chip levels are 0..10");
        } else if (c.name == "goto") {
            if (args != 1) return fail("goto takes one screen kind");
            if (checks.known_screen && !checks.known_screen(w[1])) return fail("no screen named " + w[1]);
            c.words.push_back(w[1]);
        } else if (c.name == "network" || c.name == "services") {
            if (args != 1 || (w[1] != "on" && w[1] != "off")) return fail(c.name + " takes on or off");
            c.words.push_back(w[1]);
        } else if (c.name == "event") {
            if (args < 2) return fail("event takes a source and a JSON object");
            if (!sources.contains(w[1])) return fail("unknown event source " + w[1] + " (ads, title_ads, push, share)");
            c.words.push_back(w[1]);
            std::string why;
            std::optional<nlohmann::json> data = parse_json(rest, why);
            if (!data) return fail("event needs a JSON object (" + why + ")");
            if (!data->is_object()) return fail("event needs a JSON object");
            c.data = std::move(*data);
        } else if (c.name == "dump") {
            if (args > 1) return fail("dump takes at most one path");
            if (args == 1) c.words.push_back(w[1]);
        } else if (c.name == "quit") {
            if (args != 0) return fail("quit takes nothing");
        } else if (c.name == "shot") {
            if (args != 1) return fail("shot takes one path");
            if (!checks.can_shoot) return fail("shot needs a build with SDL");
            c.words.push_back(w[1]);
        } else {
            return fail("unknown command " + c.name);
        }
        commands.push_back(std::move(c));
    }
    return commands;
}
