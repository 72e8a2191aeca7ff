// The local analytics provider: every event is appended as one line of JSON, with the
// time it was sent, to a file in the data folder. When the file grows past its cap it
// becomes "<name>.1" (replacing the older one) and a new file begins, so the folder
// never holds more than two caps' worth. The file is opened as the saves are: a regular
// file only, through a link to its target, and never waiting on a named pipe.
#pragma once

#include <cstdint>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/log.hpp"
#include "platform/services.hpp"

inline constexpr const char* kAnalyticsFile = "analytics.jsonl";

class JsonLinesAnalytics : public Analytics {
public:
    static constexpr std::uintmax_t kDefaultCap = 1 << 20;

    JsonLinesAnalytics(std::filesystem::path file, Log& log, std::uintmax_t cap = kDefaultCap)
        : file_(std::move(file)), log_(log), cap_(cap) {}

    // Events sent before the start are dropped: a client that was never started (as on
    // Windows) has nowhere to send them.
    void start(std::string_view tracking_id, bool dry_run) override;
    void event(std::string_view category, std::string_view action) override;
    void screen_view(std::string_view name) override;

    bool started() const { return started_; }

private:
    void append(nlohmann::json line);
    int open_file(std::string& why);

    std::filesystem::path file_;
    Log& log_;
    std::uintmax_t cap_;
    bool started_ = false;
    bool dry_run_ = false;
    bool told_dropped_ = false;
    bool told_failed_ = false;
    bool left_alone_ = false;  // the file is not a regular one: nothing is written this run
};

// The time now as the lines carry it: UTC, "2026-12-23T14:43:12Z".
std::string utc_timestamp();
