/*
 * Takes apart the text of an HTTP request. split_target cuts a target at its first '?' and passes
 * each key and value of the query through percent_decode, while the path is copied still encoded.
 * Both return false at a malformed escape and may leave their outputs partly filled.
 */
#include "server/http.hpp"

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool percent_decode(std::string_view in, std::string& out, bool plus_is_space) {
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '+' && plus_is_space) {
            out += ' ';
        } else if (in[i] == '%') {
            // An escape needs two more characters: for "%4", i + 2 is 2 and so is the size, so it
            // is refused before in[i + 2] is read.
            if (i + 2 >= in.size()) return false;
            const int hi = hex_digit(in[i + 1]), lo = hex_digit(in[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += in[i];
        }
    }
    return true;
}

std::string_view Request::header(const std::string& name) const {
    const auto it = headers.find(name);
    // The view points into the map's own string, so it must not outlive this Request.
    return it == headers.end() ? std::string_view() : std::string_view(it->second);
}

bool split_target(std::string_view target, std::string& path, std::map<std::string, std::string>& query) {
    const std::size_t q = target.find('?');
    path = std::string(target.substr(0, q));
    query.clear();
    if (q == std::string_view::npos) return true;
    std::string_view rest = target.substr(q + 1);
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (pair.empty()) continue;
        // Splitting comes before decoding, so an escaped '&' or '=' stays part of its key or
        // value.
        const std::size_t eq = pair.find('=');
        std::string key, value;
        if (!percent_decode(pair.substr(0, eq), key, true)) return false;
        if (eq != std::string_view::npos && !percent_decode(pair.substr(eq + 1), value, true)) return false;
        query.emplace(std::move(key), std::move(value));
    }
    return true;
}
