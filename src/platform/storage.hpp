// INI storage in the game's private data folder. The game reads a whole file into an
// IniDoc, changes keys, and writes the whole file back; a write replaces the file at once.
#pragma once

#include <string>

#include "platform/ini_doc.hpp"

class Storage {
public:
    virtual ~Storage() = default;
    // The file `name` of the data folder. A file that is missing, unreadable or cannot be
    // parsed reads as an empty or partial document: the keys it lacks take their defaults.
    virtual IniDoc read(const std::string& name) = 0;
    // Replaces `name` with `doc`, atomically: after a crash or a failed write the file is
    // either the old one or the new one, whole. Returns false when the write failed.
    virtual bool write(const std::string& name, const IniDoc& doc) = 0;
    // Keeps a copy of the file `name` as it is, byte for byte, in `name` + ".bak" (replacing
    // an older copy), before a rewrite replaces what the game could not read in it.
    // True when the copy is made or there is no file to keep.
    virtual bool back_up(const std::string& name) = 0;
};
