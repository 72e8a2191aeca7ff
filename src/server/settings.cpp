/*
 * Turns the environment and the command line into a Settings, starting from its defaults. One
 * table maps each option name to a function that checks the text or splits it and writes the
 * field; the same table serves both sources, so a new entry is at once a flag and a variable.
 * Values apply in turn, later over earlier, and the first bad one throws BadSetting.
 */
#include "server/settings.hpp"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "server/boards.hpp"

namespace {

// Empty items vanish: "a,,b" gives a and b, and an empty text an empty list. Spaces are kept.
std::vector<std::string> split_list(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!item.empty()) out.push_back(item);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

long long whole(const std::string& option, const std::string& text, long long low, long long high) {
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use, so "80x" parses as 80 and is caught
    // by `end`. An empty text fails through `ec`.
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high)
        throw BadSetting(option + " wants a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                         ", not \"" + text + "\"");
    return v;
}

double number(const std::string& option, const std::string& text, double low, double high) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also reads "inf" and "nan", and a NaN passes both range tests, so isfinite is
    // needed.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < low || v > high)
        throw BadSetting(option + " wants a number from " + std::to_string(static_cast<long long>(low)) + " to " +
                         std::to_string(static_cast<long long>(high)) + ", not \"" + text + "\"");
    return v;
}

// "HOST:PORT" (the host may be "[::1]").
void host_port(const std::string& option, const std::string& text, std::string& host, unsigned short& port) {
    // The last colon splits, so "[::1]:8080" gives ::1 and 8080.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        throw BadSetting(option + " wants HOST:PORT, not \"" + text + "\"");
    host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    port = static_cast<unsigned short>(whole(option, text.substr(colon + 1), 0, 65535));
}

}  // namespace

Settings Settings::parse(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    Settings s;
    using Apply = std::function<void(const std::string& option, const std::string& value)>;
    // The functions hold `s` by reference, so the table must not outlive this call.
    const std::map<std::string, Apply> options = {
        {"listen", [&](const auto& o, const auto& v) { host_port(o, v, s.host, s.port); }},
        {"store",
         [&](const auto& o, const auto& v) {
             const bool postgres = v.rfind("postgres:", 0) == 0;
             const bool good = postgres ? v.size() > 9 : v.rfind("sqlite:", 0) == 0 && v.size() > 7;
             // A URI may hold a password: it is never repeated.
             if (!good) throw BadSetting(o + " wants sqlite:PATH or postgres:URI" + (postgres ? "" : ", not \"" + v + "\""));
             s.store = v;
         }},
        {"redis",
         [&](const auto& o, const auto& v) {
             if (v.rfind("redis://", 0) != 0) throw BadSetting(o + " wants redis://HOST:PORT, not \"" + v + "\"");
             std::string rest = v.substr(8);
             if (!rest.empty() && rest.back() == '/') rest.pop_back();
             if (rest.find(':') == std::string::npos) rest += ":6379";
             host_port(o, rest, s.redis_host, s.redis_port);
         }},
        {"origins", [&](const auto&, const auto& v) { s.origins = split_list(v); }},
        {"proxies", [&](const auto&, const auto& v) { s.proxies = split_list(v); }},
        {"rate-limit", [&](const auto& o, const auto& v) { s.rate_limit = number(o, v, 0, 1e9); }},
        {"unverified",
         [&](const auto& o, const auto& v) {
             // The list replaces an earlier one, so the command line can shorten what the
             // environment set.
             s.unverified.clear();
             for (const auto& board : split_list(v)) {
                 if (!known_board(board)) throw BadSetting(o + " names no board: \"" + board + "\"");
                 s.unverified.insert(board);
             }
         }},
        {"site", [&](const auto&, const auto& v) { s.site = v; }},
        {"threads", [&](const auto& o, const auto& v) { s.threads = static_cast<int>(whole(o, v, 1, 1024)); }},
        {"read-timeout", [&](const auto& o, const auto& v) { s.read_timeout = number(o, v, 0.1, 3600); }},
    };
    // The environment first, so that the command line has the last word.
    for (const auto& [name, apply] : options) {
        std::string var = "STACKWELL_";
        // rate-limit gives STACKWELL_RATE_LIMIT. The cast is there because toupper is undefined
        // for negative chars.
        for (char c : name) var += c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Matching the "=" too keeps a name from matching a longer one that begins with it. A
        // variable set to nothing still applies, with an empty value.
        for (const auto& entry : env)
            if (entry.rfind(var + "=", 0) == 0) apply(var, entry.substr(var.size() + 1));
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) throw BadSetting("not an option: \"" + arg + "\" (see --help)");
        std::string name = arg.substr(2), value;
        const std::size_t eq = name.find('=');
        // Only the first = divides, so a value may hold more of them; without one, eq is npos and
        // the whole name is looked up.
        const auto it = options.find(name.substr(0, eq));
        if (it == options.end()) throw BadSetting("no such option: --" + name.substr(0, eq) + " (see --help)");
        if (eq != std::string::npos) {
            value = name.substr(eq + 1);
        } else {
            if (i + 1 >= args.size()) throw BadSetting("--" + name + " wants a value");
            // The next argument is taken whatever it looks like, even if it begins with --, and
            // the increment keeps the loop from reading it as an option.
            value = args[++i];
        }
        it->second("--" + it->first, value);
    }
    return s;
}
