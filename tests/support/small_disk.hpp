// A small disk of its own for a test: a tmpfs mounted on a new temporary folder, that a
// test fills to see what a full disk does to its saves. Mounting needs root (as CI runs);
// where it is refused, mounted() is false and the test uses its own double of a full disk.
#pragma once

#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "support/temp_dir.hpp"

class SmallDisk {
public:
    explicit SmallDisk(std::size_t kib = 512) : dir_(make_temp_dir("stackwell-disk")) {
        const std::string size = "size=" + std::to_string(kib) + "k,mode=0700";
        mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::filesystem::path& dir() const { return dir_; }
    // Takes every free byte, so the next write that needs room fails with ENOSPC.
    void fill() {
        std::ofstream filler(dir_ / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
        std::ofstream tail(dir_ / "filler-tail", std::ios::binary);
        while (tail.put('f')) tail.flush();
    }
    // Gives the room back.
    void free() {
        std::error_code ignored;
        std::filesystem::remove(dir_ / "filler", ignored);
        std::filesystem::remove(dir_ / "filler-tail", ignored);
    }

private:
    std::filesystem::path dir_;
    bool mounted_ = false;
};
