// Storage over a folder on disk. Each write goes to a temporary file of its own beside the
// target, reaches the disk and is then renamed over the old file, so a crash, a power cut
// or a full disk leaves either the old save or the new one, whole. FolderLock keeps a
// second copy of the game away from the folder while one plays.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/log.hpp"
#include "platform/storage.hpp"

// Opens `path` for reading the way every file of ours is read: only a regular file, and
// never waiting (a named pipe does not hold anything up). A descriptor; -1 for a missing
// file; -2 for one that cannot be read, with why.
int open_regular_file(const std::filesystem::path& path, std::string& why);
// At most `limit` bytes of the regular file `path`; nothing, with why, when it cannot be read.
std::optional<std::string> read_regular_file(const std::filesystem::path& path, std::size_t limit, std::string& why);

class FileStorage : public Storage {
public:
    // Where a write can be made to stop, so that tests can see what a crash or a full
    // disk leaves behind.
    enum class Fault {
        none,
        // The disk fills up while the temporary file is written: the write fails as a
        // real one would (the temporary file is removed and the failure logged).
        disk_full,
        // The game dies after the temporary file reached the disk and before the rename:
        // the write stops there, leaving the temporary file, and returns false.
        crash_before_rename,
    };
    // The steps of a write, in order; the step hook runs after each one.
    enum class Step { created, written, synced, closed, renamed, folder_synced };

    // Keeps the save files in `folder`, which is created with its parents when missing,
    // removes the temporary files that a write cut short by a crash left there, and of
    // each file's copies keeps the newest kKeptBackups. Every
    // failed write, and a folder that cannot be created, writes one line to `log`.
    FileStorage(std::filesystem::path folder, Log& log);

    // Reads at most IniDoc::kMaxBytes + 1 bytes of the file (enough for the document to
    // know it is not complete). Only a regular file is read, and opening never waits (a
    // named pipe does not hold up start-up). A file that exists but cannot be read gives
    // an empty document and one log line, and is never written during this run.
    IniDoc read(const std::string& name) override;
    // `name` is a plain file name inside the folder. A save file that is a link is saved
    // to the file it points to; the temporary file is created new (never through a link,
    // never shared with another copy of the game). The folder is synced after the rename,
    // so the new file survives a power cut once this returns true; when only that last
    // sync fails the new file is in place but the write still counts as failed.
    bool write(const std::string& name, const IniDoc& doc) override;
    // The same two for a file of ours in another format, with the same safeguards (at
    // most kMaxTextBytes + 1 bytes are read).
    std::optional<std::string> read_text(const std::string& name) override;
    bool write_text(const std::string& name, std::string_view bytes) override;
    // Saves the bytes of `name`, whole, as its next copy in the same way.
    std::optional<std::string> back_up(const std::string& name) override;

    const std::filesystem::path& folder() const { return folder_; }
    // Makes every following write stop at `fault` (Fault::none for normal writes again).
    void set_fault(Fault fault) { fault_ = fault; }
    // Runs `hook` after each step of every following write (null: none).
    void set_step_hook(std::function<void(Step)> hook) { step_hook_ = std::move(hook); }

private:
    // The numbers of the copies of `name` in the folder, oldest first.
    std::vector<int> backups_of(const std::string& name) const;
    // Writes what `fill` puts in a new temporary file in place of `name`.
    bool save(const std::string& name, const std::function<bool(int fd)>& fill);
    bool fail(const std::string& name, const std::string& why);
    void step(Step s) const {
        if (step_hook_) step_hook_(s);
    }
    // Opens `name` for reading: a descriptor, -1 for a missing file, or -2 for a file
    // that cannot be read (logged once, and left alone from then on).
    int open_for_reading(const std::string& name);
    // At most `limit` bytes of `name`; nothing for a file that is missing or cannot be read.
    std::optional<std::string> read_bytes(const std::string& name, std::size_t limit);
    bool unreadable(const std::string& name, const std::string& why);

    std::filesystem::path folder_;
    Log& log_;
    Fault fault_ = Fault::none;
    std::function<void(Step)> step_hook_;
    std::set<std::string> left_alone_;  // files that could not be read this run
};

// The lock on a data folder (an flock on the folder itself), held while the object lives.
// The kernel lets it go when the process ends in any way, so a crash never leaves the
// folder locked.
class FolderLock {
public:
    // Takes the lock without waiting, creating the folder with its parents when missing.
    // A folder that cannot be made, opened, locked or written is not held, and says why.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Another copy of the game holds the folder.
    bool busy() const { return busy_; }
    // Why the lock is not held, when it is not ("it is not a folder").
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    bool busy_ = false;
    std::string error_;
};
