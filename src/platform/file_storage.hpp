// Storage over a folder on disk. Each write goes to a temporary file beside the target,
// reaches the disk and is then renamed over the old file, so a crash, a power cut or a
// full disk leaves either the old save or the new one, whole.
#pragma once

#include <filesystem>
#include <string>

#include "platform/log.hpp"
#include "platform/storage.hpp"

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

    // Keeps the save files in `folder`, which is created with its parents when missing.
    // Every failed write, and a folder that cannot be created, writes one line to `log`.
    FileStorage(std::filesystem::path folder, Log& log);

    // Reads at most IniDoc::kMaxBytes of the file.
    IniDoc read(const std::string& name) override;
    // `name` is a plain file name inside the folder. The folder is synced after the
    // rename, so the new file survives a power cut once this returns true; when only that
    // last sync fails the new file is in place but the write still counts as failed.
    bool write(const std::string& name, const IniDoc& doc) override;

    const std::filesystem::path& folder() const { return folder_; }
    // Makes every following write stop at `fault` (Fault::none for normal writes again).
    void set_fault(Fault fault) { fault_ = fault; }

private:
    bool fail(const std::string& name, const std::string& why);

    std::filesystem::path folder_;
    Log& log_;
    Fault fault_ = Fault::none;
};
