// INI storage in the game's private data folder. The game reads a whole file into an
// IniDoc, changes keys, and writes the whole file back; a write replaces the file at once.
// A file of the game's own in another format (JSON) is read and written as plain bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device.hpp"
#include "platform/ini_doc.hpp"
#include "platform/json_text.hpp"

class Storage {
public:
    virtual ~Storage() = default;
    // The file `name` of the data folder. A file that is missing, unreadable or cannot be
    // parsed reads as an empty or partial document: the keys it lacks take their defaults.
    virtual IniDoc read(const std::string& name) = 0;
    // Replaces `name` with `doc`, atomically: after a crash or a failed write the file is
    // either the old one or the new one, whole. Returns false when the write failed.
    virtual bool write(const std::string& name, const IniDoc& doc) = 0;
    // Keeps a copy of the file `name` as it is, byte for byte, before a rewrite replaces
    // what the game could not read in it: as `name` + ".bak", then ".bak.1", ".bak.2", ...,
    // each after the newest there, so that no copy ever replaces another. Returns the name
    // of the copy made, empty when there is no file to keep, nothing when the copy could
    // not be made.
    virtual std::optional<std::string> back_up(const std::string& name) = 0;
    // How many copies of a file a start keeps: the newest. A run removes none it made.
    static constexpr int kKeptBackups = 5;
    // The name of copy number `n` of `name`: "cu.ini.bak" for 0, "cu.ini.bak.1" for 1, ...
    static std::string backup_name(const std::string& name, int n) {
        return name + ".bak" + (n == 0 ? std::string() : "." + std::to_string(n));
    }
    // The number of the copy `file` is of `name` (0 for "cu.ini.bak"), or nothing when it
    // is no copy of it by these names ("cu.ini.bak.01" and "cu.ini.bak.x" are none).
    static std::optional<int> backup_number(std::string_view name, std::string_view file);
    // Of the names of a data folder, the copies a start removes: all but the newest
    // kKeptBackups of each file.
    static std::vector<std::string> surplus_backups(const std::vector<std::string>& names);

    // No file of ours in another format comes near this size; a larger one is not read.
    static constexpr std::size_t kMaxTextBytes = kMaxJsonBytes;
    // The bytes of the file `name`, at most kMaxTextBytes + 1 of them (more than
    // kMaxTextBytes: a file too large to be ours, which a reader must not take as missing);
    // nothing when it is missing or cannot be read.
    virtual std::optional<std::string> read_text(const std::string& name) = 0;
    // Replaces `name` with `bytes`, atomically, as `write` does.
    virtual bool write_text(const std::string& name, std::string_view bytes) = 0;

    // Tells the player through `device`, once a run, when a save first fails: in plain
    // words, since a full disk would otherwise lose a best unseen. The game plays on, and
    // every later save is tried again. Null: no one is told.
    void tell_failures_to(Device* device) { device_ = device; }

protected:
    // A backend calls it for every write that failed.
    void write_failed() {
        if (device_ && !told_) device_->show_message(failure_notice());
        told_ = told_ || device_;
    }
    // What the player is told, in the words of this kind of storage.
    virtual std::string_view failure_notice() const {
        return "Stackwell cannot save your progress: the disk is full, or the save folder cannot be written. "
               "You can play on, and each later save is tried again, but what is not saved is gone when you quit.";
    }

private:
    Device* device_ = nullptr;
    bool told_ = false;
};
