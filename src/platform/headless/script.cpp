/*
 * Turns script text into typed commands, and stops at the first bad line so that a faulty script
 * runs nothing. read_script gathers the bytes under a cap; parse_script cuts them into lines,
 * splits each into words and looks up the first word in kParsers. The parser found there returns
 * either an action or a message, and parse_script adds the line number to both. What only the game
 * can judge, such as field and screen names, is asked through ScriptChecks during parsing.
 */
#include "platform/headless/script.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "platform/decimal.hpp"
#include "platform/input.hpp"
#include "platform/json_text.hpp"

namespace {

// Beyond this a coordinate is no place on any screen.
constexpr double kMaxCoordinate = 1e6;
// The count is compared as a double, which holds this limit exactly, before it is cast to int.
constexpr int kMaxFrames = std::numeric_limits<int>::max();

// Infinities and NaN are refused here, so the range tests in the callers need not think of them.
// `out` is left alone on failure.
bool parse_number(const std::string& word, double& out) {
    const std::optional<double> value = read_double(word);
    if (!value || !std::isfinite(*value)) return false;
    out = *value;
    return true;
}

// The whole word must be used up: for "3.5" the reading stops at the dot and the word is refused.
// A plus sign or a number too big for long long fails too. The result is a double only to share a
// list with parse_number; the callers' limits are far below where doubles lose whole numbers.
bool parse_whole(const std::string& word, double& out) {
    long long whole = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, whole);
    if (ec != std::errc{} || ptr != end) return false;
    out = static_cast<double>(whole);
    return true;
}

// All of `words` as numbers (whole ones when `whole`), or none when one is not.
std::optional<std::vector<double>> numbers(const std::vector<std::string>& words, bool whole) {
    // No words give an empty list, not a failure, so callers test the number of words themselves.
    std::vector<double> out;
    for (const std::string& w : words) {
        double v = 0;
        if (!(whole ? parse_whole(w, v) : parse_number(w, v))) return std::nullopt;
        out.push_back(v);
    }
    return out;
}

// One line, split: the command's name, the words after it, and the text after the
// first of them (an event's JSON, spaces and all).
struct Line {
    std::string name;
    std::vector<std::string> args;
    // Begins with the space that followed the second word, and stays empty when the line has fewer
    // than two words.
    std::string rest;
    // Borrowed from the caller of parse_script, so a Line lives no longer than the parsing of its
    // line.
    const ScriptChecks& checks;
    std::string text = {};  // everything after the command's name and the space after it
};

// The command a line asks for, or what is wrong with it.
using Parsed = std::variant<ScriptAction, std::string>;

// The word count is tested first, which makes reading element 0 sound. Zero is accepted and runs
// no frame; "-1" and "1.5" are refused.
Parsed parse_frames(const Line& l) {
    std::optional<std::vector<double>> n;
    if (l.args.size() != 1 || !(n = numbers(l.args, true)) || (*n)[0] < 0 || (*n)[0] > kMaxFrames)
        return "frames takes one whole number from 0 to " + std::to_string(kMaxFrames);
    return script::Frames{static_cast<int>((*n)[0])};
}

// Serves press, move, release and tap, which each hold a single point; the message takes the
// command's name from the line. Fractions are allowed, as in "tap 320 567.5".
template <class Touch>
Parsed parse_touch(const Line& l) {
    std::optional<std::vector<double>> n;
    if (l.args.size() != 2 || !(n = numbers(l.args, false)) || std::fabs((*n)[0]) > kMaxCoordinate ||
        std::fabs((*n)[1]) > kMaxCoordinate)
        return l.name + " takes two numbers X Y, each from -1000000 to 1000000";
    return Touch{{(*n)[0], (*n)[1]}};
}

Parsed parse_key(const Line& l) {
    if (l.args.size() != 1) return "key takes one key name";
    if (!is_game_key(l.args[0]))
        return "no key named " + l.args[0] + " (Left, Right, Up, Down, Return, Space, Tab, Shift+Tab, Escape, Backspace, R, F, B, P, 1 to 6)";
    return script::Key{l.args[0]};
}

// Takes the raw text instead of the split words, so runs of spaces and a "#" survive: "type a  b
// #1" types "a  b #1".
Parsed parse_type(const Line& l) {
    if (l.text.empty()) return "type takes the text to type";
    // The cast matters where char is signed: bytes of UTF-8 letters from 0x80 up would be negative
    // and count as control characters. A tab is refused.
    for (const char c : l.text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "type takes no control characters";
    return script::Type{l.text};
}

Parsed parse_pad(const Line& l) {
    if (l.args.size() != 1 || !is_pad_button(l.args[0]))
        return "pad takes one controller button: a, b, x, y, start, back, guide, leftshoulder, rightshoulder, "
               "leftstick, rightstick, dpup, dpdown, dpleft or dpright";
    return script::Pad{l.args[0]};
}

// Name, number and fit are tested in that order, so the message names the first thing wrong. A
// check that was not supplied is skipped.
Parsed parse_set(const Line& l) {
    if (l.args.size() != 2) return "set takes a field and a number";
    const std::string& field = l.args[0];
    if (l.checks.known_field && !l.checks.known_field(field)) return "no field named " + field;
    double v = 0;
    if (!parse_number(l.args[1], v)) return "set needs a number, not " + l.args[1];
    if (l.checks.field_takes && !l.checks.field_takes(field, v)) return field + " cannot hold " + l.args[1];
    return script::Set{field, v};
}

Parsed parse_place(const Line& l) {
    const std::optional<std::vector<double>> n = numbers(l.args, true);
    // The test for no words is needed because numbers() accepts an empty list, and element 0 is
    // read next.
    if (l.args.empty() || !n) return "place takes a column 1..6 and up to seven levels 0..10";
    if ((*n)[0] < 1 || (*n)[0] > 6) return "column must be 1..6";
    // The list includes the column, so 8 numbers are a column and seven levels. "place 3 0 2"
    // gives column 3 with levels 0 and 2; "place 3" gives no levels and just empties the column.
    if (n->size() > 8) return "a column holds at most seven chips";
    script::Place place{static_cast<int>((*n)[0]), {}};
    for (std::size_t i = 1; i < n->size(); ++i) {
        if ((*n)[i] < 0 || (*n)[i] > 10) return "chip levels are 0..10";
        place.levels.push_back(static_cast<int>((*n)[i]));
    }
    return place;
}

Parsed parse_goto(const Line& l) {
    if (l.args.size() != 1) return "goto takes one screen kind";
    if (l.checks.known_screen && !l.checks.known_screen(l.args[0])) return "no screen named " + l.args[0];
    return script::Goto{l.args[0]};
}

Parsed parse_display(const Line& l) {
    std::optional<std::vector<double>> n;
    if ((l.args.size() != 2 && l.args.size() != 4) || !(n = numbers(l.args, false)))
        return "display takes a width and a height, then optionally the top and bottom insets";
    const std::vector<double>& v = *n;
    if (v[0] < 1 || v[1] < 1 || v[0] > kMaxCoordinate || v[1] > kMaxCoordinate)
        return "a display's width and height are each from 1 to 1000000";
    script::Display d{{v[0], v[1]}};
    if (v.size() == 4) {
        // A sum equal to the height is refused as well, so some of the display stays uncovered.
        // With only two numbers the insets stay 0, which clears those of an earlier `display`.
        if (v[2] < 0 || v[3] < 0 || v[2] + v[3] >= v[1]) return "the insets are at least 0 and together less than the height";
        d.top = v[2];
        d.bottom = v[3];
    }
    return d;
}

template <class Switch>
Parsed parse_switch(const Line& l) {
    if (l.args.size() != 1 || (l.args[0] != "on" && l.args[0] != "off")) return l.name + " takes on or off";
    return Switch{l.args[0] == "on"};
}

Parsed parse_online(const Line& l) {
    if (l.args.size() != 1 || l.args[0] != "wait") return "online takes wait";
    return script::OnlineWait{};
}

// Parses the unsplit rest of the line, since joining the words again would lose the spacing inside
// JSON strings. Valid JSON that is not an object, such as a list, is refused.
Parsed parse_event(const Line& l) {
    static const std::set<std::string> sources = {"ads", "title_ads", "push", "share"};
    if (l.args.size() < 2) return "event takes a source and a JSON object";
    if (!sources.contains(l.args[0])) return "unknown event source " + l.args[0] + " (ads, title_ads, push, share)";
    std::string why;
    std::optional<nlohmann::json> data = parse_json(l.rest, why);
    if (!data) return "event needs a JSON object (" + why + ")";
    if (!data->is_object()) return "event needs a JSON object";
    return script::Event{l.args[0], std::move(*data)};
}

// Paths are single words here, so one with a space in it counts as two and is refused.
Parsed parse_dump(const Line& l) {
    if (l.args.size() > 1) return "dump takes at most one path";
    if (l.args.empty()) return script::Dump{};
    return script::Dump{l.args[0]};
}

Parsed parse_quit(const Line& l) {
    if (!l.args.empty()) return "quit takes nothing";
    return script::Quit{};
}

Parsed parse_shot(const Line& l) {
    if (l.args.size() != 1) return "shot takes one path";
    if (!l.checks.can_shoot) return "shot needs a build with SDL";
    return script::Shot{l.args[0]};
}

// A new command needs an entry here, a struct in the ScriptAction variant and a handler in
// HeadlessRunner::run.
const std::map<std::string, Parsed (*)(const Line&), std::less<>> kParsers = {
    {"frames", parse_frames},
    {"press", parse_touch<script::Press>},
    {"move", parse_touch<script::Move>},
    {"release", parse_touch<script::Release>},
    {"tap", parse_touch<script::Tap>},
    {"key", parse_key},
    {"pad", parse_pad},
    {"type", parse_type},
    {"set", parse_set},
    {"place", parse_place},
    {"goto", parse_goto},
    {"display", parse_display},
    {"network", parse_switch<script::Network>},
    {"services", parse_switch<script::Services>},
    {"online", parse_online},
    {"event", parse_event},
    {"dump", parse_dump},
    {"quit", parse_quit},
    {"shot", parse_shot},
};

// The words of a line, and in `rest_after_two` the text after its second word.
std::vector<std::string> split(const std::string& line, std::string& rest_after_two) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) {
        words.push_back(w);
        // After the second word the remainder is taken in one piece and then split on its own.
        // "place 3 0 2" leaves " 0 2" in `rest_after_two` and still yields four words.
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

// `#` starts a comment, except inside the JSON of an event line and the text of a type line.
std::string without_comment(std::string line) {
    const auto first = line.find_first_not_of(" \t");
    // Five characters are compared, so "type" is matched with its space. On these two commands a
    // trailing comment is not possible: it would be part of the text or the JSON.
    if (first != std::string::npos && line.substr(first, 5) != "event" && line.substr(first, 5) != "type ") {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    }
    return line;
}

}  // namespace

// The escape byte 0x1b comes out as the four characters \x1b, from its high half 1 and low half b.
// Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable.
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

std::variant<std::string, ScriptError> read_script(int fd) {
    std::string text;
    char chunk[65536];
    while (text.size() <= kMaxScriptBytes) {
        // Asks for at most one byte past the cap. With exactly 16 MiB read, this last request
        // tells a script that ends there (0 bytes, accepted) from a longer one (1 byte, refused).
        const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, kMaxScriptBytes + 1 - text.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ScriptError{0, std::string("the script cannot be read: ") + std::strerror(errno)};
        if (n == 0) return text;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    // The last byte is left out of the count: if it is a line break, it still belongs to the line
    // it ends.
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.end() - 1, '\n'));
    return ScriptError{line, "the script is longer than " + std::to_string(kMaxScriptBytes >> 20) + " MiB"};
}

std::variant<std::vector<ScriptCommand>, ScriptError> parse_script(const std::string& text,
                                                                   const ScriptChecks& checks) {
    std::vector<ScriptCommand> commands;
    std::istringstream in(text);
    std::string raw;
    int line_no = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the numbers match those an editor
        // shows.
        ++line_no;
        // Drops the carriage return of a Windows line ending before the length test, so it does
        // not count towards the cap.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (raw.size() > kMaxScriptLine)
            return ScriptError{line_no, "the line is longer than " + std::to_string(kMaxScriptLine) + " bytes"};
        std::string rest;
        std::vector<std::string> words = split(without_comment(raw), rest);
        if (words.empty() || words[0].starts_with("#")) continue;

        const auto parser = kParsers.find(words[0]);
        if (parser == kParsers.end()) return ScriptError{line_no, "unknown command " + words[0]};
        Line line{words[0], {words.begin() + 1, words.end()}, rest, checks};
        // Only blanks can stand before the name, so the first match is the name itself. For "quit"
        // the sum is 4, the line's length, and the text stays empty; substr from 5 would throw.
        // For "type hi" it starts at 5 and gives "hi".
        if (const auto name = raw.find(words[0]); name + words[0].size() < raw.size())
            line.text = raw.substr(name + words[0].size() + 1);
        Parsed parsed = parser->second(line);
        if (auto* message = std::get_if<std::string>(&parsed)) return ScriptError{line_no, std::move(*message)};
        commands.push_back({line_no, std::move(std::get<ScriptAction>(parsed))});
    }
    return commands;
}
