// Feeds any bytes to the runner's script parser. Parsing must never crash, every command
// it accepts must be one the runner can carry out safely (finite numbers, counts and
// coordinates in range, columns and levels on the board), and an error names its line in
// printable text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/headless/script.hpp"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

template <class Touch>
const Vec2* touch_at(const ScriptCommand& c) {
    const auto* touch = std::get_if<Touch>(&c.action);
    return touch ? &touch->at : nullptr;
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
        require(c.line >= 1);
        if (const auto* f = std::get_if<script::Frames>(&c.action)) require(f->count >= 0);
        for (const Vec2* at : {touch_at<script::Press>(c), touch_at<script::Move>(c), touch_at<script::Release>(c),
                               touch_at<script::Tap>(c)})
            if (at) require(std::isfinite(at->x) && std::isfinite(at->y) && std::fabs(at->x) <= 1e6 &&
                            std::fabs(at->y) <= 1e6);
        if (const auto* p = std::get_if<script::Place>(&c.action)) {
            require(p->column >= 1 && p->column <= 6 && p->levels.size() <= 7);
            for (const int level : p->levels) require(level >= 0 && level <= 10);
        }
        if (const auto* s = std::get_if<script::Set>(&c.action))
            require(checks.known_field(s->field) && std::isfinite(s->value));
        if (const auto* e = std::get_if<script::Event>(&c.action)) require(e->data.is_object());
        if (std::holds_alternative<script::Shot>(c.action)) require(checks.can_shoot);
    }
    return 0;
}
