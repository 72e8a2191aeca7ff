#include "platform/file_storage.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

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

// A write's temporary file is its target's name, ".tmp." and six random characters
// (mkostemp's); "cu.ini.tmp" is the single shared name older builds used.
bool is_temporary_name(const std::string& name) {
    const std::size_t mark = name.rfind(".tmp.");
    if (mark != std::string::npos && mark > 0 && name.size() == mark + 11)
        return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(mark) + 5, name.end(),
                           [](unsigned char c) { return std::isalnum(c); });
    return name.ends_with(".ini.tmp");
}

// The file that a save of `path` replaces: `path` itself, or the file its chain of links
// ends at (which need not exist yet). Nothing for a chain that loops.
std::optional<std::filesystem::path> link_target(std::filesystem::path path) {
    for (int hops = 0; hops < 16; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(path, error)) return path;
        const std::filesystem::path to = std::filesystem::read_symlink(path, error);
        if (error) return std::nullopt;
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    return std::nullopt;
}

// Appends at most `limit` bytes of `fd` to `bytes`; false when a read fails.
bool read_up_to(int fd, std::size_t limit, std::string& bytes) {
    char chunk[4096];
    while (bytes.size() < limit) {
        const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, limit - bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

// Why `info` is not of a regular file.
std::string not_regular(const struct stat& info) {
    return S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
}

int open_regular_file(const std::filesystem::path& path, std::string& why) {
    // Looked at before it is opened too: not every platform keeps O_NONBLOCK for a pipe.
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        why = not_regular(before);
        return -2;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return -1;
        why = last_error();
        return -2;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        why = not_regular(info);
        return -2;
    }
    return fd;
}

std::optional<std::string> read_regular_file(const std::filesystem::path& path, std::size_t limit, std::string& why) {
    const int opened = open_regular_file(path, why);
    if (opened == -1) why = "it does not exist";
    if (opened < 0) return std::nullopt;
    Fd fd(opened);
    std::string bytes;
    if (!read_up_to(fd.get(), limit, bytes)) {
        why = last_error();
        return std::nullopt;
    }
    return bytes;
}

FileStorage::FileStorage(std::filesystem::path folder, Log& log) : folder_(std::move(folder)), log_(log) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
        log_.write("save folder " + folder_.string() + " cannot be created: " + error.message());
        return;
    }
    // A write that a crash cut short leaves its temporary file; the save it was making
    // never happened, so the file is of no use to anyone.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        std::error_code ignored;
        const std::string file = entry.path().filename().string();
        if (is_temporary_name(file) && !entry.is_directory(ignored)) std::filesystem::remove(entry.path(), ignored);
        else names.push_back(file);
    }
    // Of each file's copies, the newest few are kept.
    for (const std::string& copy : surplus_backups(names)) {
        std::error_code ignored;
        std::filesystem::remove(folder_ / copy, ignored);
    }
}

std::vector<int> FileStorage::backups_of(const std::string& name) const {
    std::vector<int> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error))
        if (const std::optional<int> n = backup_number(name, entry.path().filename().string())) found.push_back(*n);
    std::sort(found.begin(), found.end());
    return found;
}

bool FileStorage::unreadable(const std::string& name, const std::string& why) {
    if (left_alone_.insert(name).second)
        log_.write(name + " cannot be read (" + why + "): playing on its defaults, and it is not saved this run");
    return false;
}

int FileStorage::open_for_reading(const std::string& name) {
    if (!is_plain_name(name)) return -1;
    if (left_alone_.contains(name)) return -2;
    std::string why;
    const int fd = open_regular_file(folder_ / name, why);
    if (fd == -2) unreadable(name, why);
    return fd;
}

std::optional<std::string> FileStorage::read_bytes(const std::string& name, std::size_t limit) {
    const int opened = open_for_reading(name);
    if (opened < 0) return std::nullopt;
    Fd fd(opened);
    std::string bytes;
    if (!read_up_to(fd.get(), limit, bytes)) {
        unreadable(name, last_error());
        return std::nullopt;
    }
    return bytes;
}

IniDoc FileStorage::read(const std::string& name) {
    const std::optional<std::string> bytes = read_bytes(name, IniDoc::kMaxBytes + 1);
    return bytes ? IniDoc::parse(*bytes) : IniDoc();
}

bool FileStorage::write(const std::string& name, const IniDoc& doc) { return write_text(name, doc.to_bytes()); }

std::optional<std::string> FileStorage::read_text(const std::string& name) {
    return read_bytes(name, kMaxTextBytes + 1);
}

bool FileStorage::write_text(const std::string& name, std::string_view bytes) {
    return save(name, [&](int fd) { return write_all(fd, bytes); });
}

std::optional<std::string> FileStorage::back_up(const std::string& name) {
    const int opened = open_for_reading(name);
    if (opened == -1) return std::string();  // nothing to keep
    if (opened < 0) return std::nullopt;
    Fd source(opened);
    const std::vector<int> kept = backups_of(name);
    const std::string copy = backup_name(name, kept.empty() ? 0 : kept.back() + 1);
    const bool saved = save(copy, [&](int fd) {
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(source.get(), chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) return true;
            if (!write_all(fd, std::string_view(chunk, static_cast<std::size_t>(n)))) return false;
        }
    });
    if (!saved) return std::nullopt;
    return copy;
}

bool FileStorage::save(const std::string& name, const std::function<bool(int fd)>& fill) {
    if (!is_plain_name(name)) return fail(name, "not a file name");
    if (left_alone_.contains(name)) {  // its read already said why, once
        write_failed();
        return false;
    }
    const std::optional<std::filesystem::path> target = link_target(folder_ / name);
    if (!target) return fail(name, "its links lead round in a loop");
    const std::filesystem::path dir = target->parent_path();

    // mkostemp creates the file new (O_EXCL): a name that is already there, a link
    // included, is never opened, and no other copy of the game writes the same file.
    std::string temp = (dir / (target->filename().string() + ".tmp.XXXXXX")).string();
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) return fail(name, last_error());
    step(Step::created);
    auto give_up = [&](const std::string& why) {
        ::unlink(temp.c_str());
        return fail(name, why);
    };
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    if (::stat(target->c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd.get(), old.st_mode & 07777);
    if (fault_ == Fault::disk_full) return give_up(std::strerror(ENOSPC));
    if (!fill(fd.get())) return give_up(last_error());
    step(Step::written);
    if (::fsync(fd.get()) != 0) return give_up(last_error());
    step(Step::synced);
    if (!fd.close()) return give_up(last_error());
    step(Step::closed);
    if (fault_ == Fault::crash_before_rename) return false;
    if (::rename(temp.c_str(), target->c_str()) != 0) return give_up(last_error());
    step(Step::renamed);

    // The rename is only durable once the folder's entry for it is on the disk too.
    Fd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0 || ::fsync(folder.get()) != 0)
        return fail(name, "saved, but the folder could not be synced: " + last_error());
    step(Step::folder_synced);
    return true;
}

bool FileStorage::fail(const std::string& name, const std::string& why) {
    log_.write("save of " + name + " failed: " + why);
    write_failed();
    return false;
}

FolderLock::FolderLock(const std::filesystem::path& folder) {
    // A name longer than the system takes is told in words of our own: the C libraries
    // under the desktop and the page's runner word the system's refusal differently.
    const bool too_long = folder.native().size() >= PATH_MAX ||
                          std::any_of(folder.begin(), folder.end(), [](const auto& part) { return part.native().size() > NAME_MAX; });
    if (too_long) {
        error_ = "it cannot be made: its name is too long for the system";
        return;
    }
    std::error_code error;
    if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error)) {
        error_ = "it is not a folder";
        return;
    }
    std::filesystem::create_directories(folder, error);
    if (error) {
        error_ = "it cannot be made: " + error.message();
        return;
    }
    // The folder itself is locked, opened as a folder: no file put inside it can stand in
    // for the lock.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error_ = errno == ENOTDIR ? "it is not a folder" : "it cannot be opened: " + last_error();
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        busy_ = errno == EWOULDBLOCK;
        error_ = busy_ ? "another copy of the game holds it" : "it cannot be locked: " + last_error();
        ::close(fd);
        return;
    }
    // Every save lands here: a folder that takes no new file would lose them all.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error_ = "it cannot be written: " + last_error();
        ::close(fd);
        return;
    }
    fd_ = fd;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}
