#include "platform/services/json_lines_analytics.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#include "platform/utc.hpp"

std::string utc_timestamp() { return utc_time(std::time(nullptr)); }

void JsonLinesAnalytics::start(std::string_view tracking_id, bool dry_run) {
    started_ = true;
    dry_run_ = dry_run;
    append({{"start", tracking_id}, {"dry_run", dry_run}});
}

void JsonLinesAnalytics::event(std::string_view category, std::string_view action) {
    append({{"category", category}, {"action", action}});
}

void JsonLinesAnalytics::screen_view(std::string_view name) { append({{"screen", name}}); }

// Opens the file for appending as the saves are opened: a regular file only (a link is
// followed to its target), and never waiting on a named pipe. -1 with why when it cannot be.
int JsonLinesAnalytics::open_file(std::string& why) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    struct stat before {};  // looked at first too: not every platform keeps O_NONBLOCK for a pipe
    if (::stat(file_.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        why = "it is not a regular file";
        return -1;
    }
    const int fd = ::open(file_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        why = "it is not a regular file";
        return -1;
    }
    // Past its cap the file becomes "<name>.1" and a new one begins (through a link: the
    // file it points to).
    if (info.st_size == 0 || static_cast<std::uintmax_t>(info.st_size) < cap_) return fd;
    ::close(fd);
    const std::filesystem::path real = std::filesystem::weakly_canonical(file_, ec);
    const std::filesystem::path at = ec ? file_ : real;
    std::filesystem::path older = at;
    older += ".1";
    std::filesystem::rename(at, older, ec);
    if (ec) {
        why = "it cannot be rotated: " + ec.message();
        return -1;
    }
    return open_file(why);
}

void JsonLinesAnalytics::append(nlohmann::json line) {
    if (!started_) {
        if (!std::exchange(told_dropped_, true)) log_.write("analytics: not started; events are dropped");
        return;
    }
    if ((dry_run_ && !line.contains("start")) || left_alone_) return;
    nlohmann::json out = {{"time", utc_timestamp()}};
    out.update(line);
    // Texts come from the game, but a broken UTF-8 byte must not stop the line.
    std::string text = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string why;
    const int fd = open_file(why);
    if (fd < 0) {
        // A file that is not a regular one is left as it is for the rest of the run.
        left_alone_ = why == "it is not a regular file";
        if (!std::exchange(told_failed_, true)) log_.write("analytics: cannot write " + file_.string() + " (" + why + ")");
        return;
    }
    // A last line left open (a run cut short, another program) is closed first, so this
    // line stays whole.
    struct stat info {};
    char last = '\n';
    if (::fstat(fd, &info) == 0 && info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n')
        text.insert(text.begin(), '\n');
    // One write of the whole line, so that lines never interleave.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!written && !std::exchange(told_failed_, true)) log_.write("analytics: cannot write " + file_.string());
}
