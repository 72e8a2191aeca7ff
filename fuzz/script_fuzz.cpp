// Feeds any bytes to the runner's script parser. Parsing must never crash, every command
// it accepts must be one the runner can carry out safely (finite numbers, counts and
// coordinates in range, columns and levels on the board), and an error names its line in
// printable text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/headless/script.hpp"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ScriptChecks checks;
    checks.known_field = [](const std::string& f) { return f == "moves" || f == "pid2" || f == "timermode"; };
    checks.field_takes = [](const std::string& f, double v) { return f == "pid2" || std::trunc(v) == v; };
    checks.known_screen = [](const std::string& s) { return s == "GameScreen" || s == "TitleScreen"; };
    checks.can_shoot = size % 2 == 0;

    const auto parsed = parse_script(text, checks);
    if (const auto* error = std::get_if<ScriptError>(&parsed)) {
        for (const char c : error->text()) require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
        require(error->line >= 1);
        return 0;
    }
    for (const ScriptCommand& c : std::get<std::vector<ScriptCommand>>(parsed)) {
        for (const double n : c.numbers) require(std::isfinite(n));
        if (c.name == "frames") require(c.numbers.size() == 1 && c.numbers[0] >= 0 &&
                                        c.numbers[0] <= std::numeric_limits<int>::max());
        if (c.name == "press" || c.name == "move" || c.name == "release" || c.name == "tap")
            require(c.numbers.size() == 2 && std::fabs(c.numbers[0]) <= 1e6 && std::fabs(c.numbers[1]) <= 1e6);
        if (c.name == "place") {
            require(c.numbers.size() >= 1 && c.numbers.size() <= 8 && c.numbers[0] >= 1 && c.numbers[0] <= 6);
            for (std::size_t i = 1; i < c.numbers.size(); ++i) require(c.numbers[i] >= 0 && c.numbers[i] <= 10);
        }
        if (c.name == "set") require(c.words.size() == 1 && checks.known_field(c.words[0]) && c.numbers.size() == 1);
        if (c.name == "key" || c.name == "goto" || c.name == "shot") require(c.words.size() == 1);
        if (c.name == "event") require(c.data.is_object());
    }
    return 0;
}
