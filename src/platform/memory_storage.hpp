// Storage that keeps its files in memory: for a run that must leave no file behind and
// read none, such as a replay played back to check it.
#pragma once

#include <map>
#include <string>

#include "platform/storage.hpp"

class MemoryStorage : public Storage {
public:
    IniDoc read(const std::string& name) override {
        const auto it = files_.find(name);
        return it == files_.end() ? IniDoc() : IniDoc::parse(it->second);
    }
    bool write(const std::string& name, const IniDoc& doc) override { return write_text(name, doc.to_bytes()); }
    std::optional<std::string> back_up(const std::string& name) override {
        const auto it = files_.find(name);
        if (it == files_.end()) return std::string();
        int n = 0;
        while (files_.contains(backup_name(name, n))) ++n;
        const std::string copy = backup_name(name, n);
        files_[copy] = it->second;
        return copy;
    }
    std::optional<std::string> read_text(const std::string& name) override {
        const auto it = files_.find(name);
        if (it == files_.end()) return std::nullopt;
        return it->second;
    }
    bool write_text(const std::string& name, std::string_view bytes) override {
        files_[name] = std::string(bytes);
        return true;
    }

private:
    std::map<std::string, std::string> files_;
};
