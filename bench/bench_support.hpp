// What every benchmark stands on: a data folder of its own, with the tutorial done, so
// that a run never meets another's saves or the tutorial's boards; and set-up waits that
// end, failing loudly, rather than hang.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "kit/save_files.hpp"
#include "platform/file_storage.hpp"
#include "platform/headless/runner.hpp"
#include "platform/ini_doc.hpp"
#include "platform/log.hpp"

#include <stdlib.h>

// A fresh folder under the system's temporary one, removed when the benchmark ends.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "stackwell-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) fail("cannot make a data folder under the temporary directory");
        path_ = pattern;
        Log log;
        IniDoc progress;
        progress.set_number("tut", "done", 1);
        if (!FileStorage(path_, log).write(kProgressFile, progress)) fail("cannot write the tutorial's progress");
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    HeadlessRunner::StorageFactory storage() const {
        return [dir = path_](Log& log) { return std::make_unique<FileStorage>(dir, log); };
    }

    [[noreturn]] static void fail(const char* why) {
        std::fprintf(stderr, "bench: %s\n", why);
        std::exit(1);
    }

private:
    std::filesystem::path path_;
};

// Runs frames until `done` holds, at most `most` of them; past that the benchmark stops
// with "bench: WHAT not within N frames" and exit status 1.
inline void frames_until(HeadlessRunner& runner, const std::function<bool()>& done, int most, const char* what) {
    for (int i = 0; i < most; ++i) {
        if (done()) return;
        runner.frames(1);
    }
    if (done()) return;
    std::fprintf(stderr, "bench: %s not within %d frames\n", what, most);
    std::exit(1);
}
