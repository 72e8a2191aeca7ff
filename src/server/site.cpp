/*
 * Maps a request's path to a file under root_ and replies with its bytes. serve decodes the path,
 * refuses bad ones, resolves the rest against the root, and only then looks for a compressed copy
 * before falling back to the file itself. Nothing is kept between requests: each looks at the disk
 * again.
 */
#include "server/site.hpp"

#include <fstream>
#include <map>
#include <sstream>

#include "server/router.hpp"

namespace {

std::string content_type(const std::filesystem::path& file) {
    static const std::map<std::string, std::string> types = {
        {".html", "text/html; charset=utf-8"}, {".js", "text/javascript"},     {".mjs", "text/javascript"},
        {".css", "text/css"},                  {".json", "application/json"},  {".wasm", "application/wasm"},
        {".svg", "image/svg+xml"},             {".png", "image/png"},          {".ico", "image/x-icon"},
        {".woff2", "font/woff2"},              {".webmanifest", "application/manifest+json"},
        {".txt", "text/plain; charset=utf-8"},
    };
    const auto it = types.find(file.extension().string());
    return it == types.end() ? "application/octet-stream" : it->second;
}

bool read_file(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    // `out` is untouched when the file does not open, so serve can go on to its next candidate.
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

bool accepts(std::string_view header, std::string_view encoding) {
    std::size_t start = 0;
    while (start < header.size()) {
        std::size_t end = header.find(',', start);
        if (end == std::string_view::npos) end = header.size();
        std::string_view item = header.substr(start, end - start);
        // "gzip, br;q=0.9" yields "gzip", then "br"; with no semicolon, find gives npos and the
        // whole item stays.
        item = item.substr(0, item.find(';'));
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (item == encoding) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

// Resolved here, links included, because serve compares it with paths resolved the same way.
Site::Site(std::filesystem::path root) : root_(std::filesystem::weakly_canonical(std::move(root))) {}

Response Site::serve(const Request& request) const {
    std::string relative;
    if (!percent_decode(request.path, relative, false)) return error_reply(400, "bad_request", "a malformed escape");
    // No step out of the folder, no hidden file, no NUL.
    if (relative.find('\0') != std::string::npos || relative.find("/.") != std::string::npos ||
        relative.find('\\') != std::string::npos)
        return error_reply(404, "not_found", "no such file");
    // relative_path drops the leading slash: an absolute right-hand side would replace root_
    // instead of extending it.
    std::filesystem::path file = root_ / std::filesystem::path(relative).relative_path();
    if (std::filesystem::is_directory(file)) file /= "index.html";
    file = std::filesystem::weakly_canonical(file);
    // Compared part by part once links are resolved: under a root of /srv/site, /srv/site2/a fails
    // at "site2" although the text begins alike.
    const auto [end, _] = std::mismatch(root_.begin(), root_.end(), file.begin(), file.end());
    if (end != root_.end() || !std::filesystem::is_regular_file(file))
        return error_reply(404, "not_found", "no such file");

    Response r;
    // Taken before a suffix is added, so app.js.br still goes out as text/javascript.
    r.content_type = content_type(file);
    // Vary is sent with the plain file too, so that a cache keeps the encodings apart.
    r.headers = {{"Cache-Control", "no-cache"}, {"Vary", "Accept-Encoding"}};
    const std::string_view accepted = request.header("accept-encoding");
    for (const auto& [encoding, suffix] : {std::pair{"br", ".br"}, std::pair{"gzip", ".gz"}}) {
        std::filesystem::path copy = file;
        copy += suffix;
        if (accepts(accepted, encoding) && std::filesystem::is_regular_file(copy) && read_file(copy, r.body)) {
            r.headers.emplace_back("Content-Encoding", encoding);
            return r;
        }
    }
    if (!read_file(file, r.body)) return error_reply(404, "not_found", "no such file");
    return r;
}
