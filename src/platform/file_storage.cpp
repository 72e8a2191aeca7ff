#include "platform/file_storage.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

// Closes the descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now; false when closing reported an error (a write that did not land).
    bool close() {
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool is_plain_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string last_error() { return std::strerror(errno); }

}  // namespace

FileStorage::FileStorage(std::filesystem::path folder, Log& log) : folder_(std::move(folder)), log_(log) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) log_.write("save folder " + folder_.string() + " cannot be created: " + error.message());
}

IniDoc FileStorage::read(const std::string& name) {
    if (!is_plain_name(name)) return {};
    Fd fd(::open((folder_ / name).c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return {};
    std::string bytes;
    char chunk[4096];
    while (bytes.size() < IniDoc::kMaxBytes) {
        const ssize_t n = ::read(fd.get(), chunk, std::min(sizeof chunk, IniDoc::kMaxBytes - bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {};  // a folder, or a file the disk cannot give back
        if (n == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return IniDoc::parse(bytes);
}

bool FileStorage::write(const std::string& name, const IniDoc& doc) {
    if (!is_plain_name(name)) return fail(name, "not a file name");
    const std::filesystem::path target = folder_ / name;
    const std::filesystem::path temp = folder_ / (name + ".tmp");
    const std::string bytes = doc.to_bytes();

    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) return fail(name, last_error());
    auto give_up = [&](const std::string& why) {
        ::unlink(temp.c_str());
        return fail(name, why);
    };
    if (fault_ == Fault::disk_full) {
        write_all(fd.get(), std::string_view(bytes).substr(0, bytes.size() / 2));
        return give_up(std::strerror(ENOSPC));
    }
    if (!write_all(fd.get(), bytes) || ::fsync(fd.get()) != 0) return give_up(last_error());
    if (!fd.close()) return give_up(last_error());
    if (fault_ == Fault::crash_before_rename) return false;
    if (::rename(temp.c_str(), target.c_str()) != 0) return give_up(last_error());

    // The rename is only durable once the folder's entry for it is on the disk too.
    Fd dir(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::fsync(dir.get()) != 0)
        return fail(name, "saved, but the folder could not be synced: " + last_error());
    return true;
}

bool FileStorage::fail(const std::string& name, const std::string& why) {
    log_.write("save of " + name + " failed: " + why);
    return false;
}
