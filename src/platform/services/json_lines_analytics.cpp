#include "platform/services/json_lines_analytics.hpp"

#include <ctime>
#include <fstream>
#include <system_error>
#include <utility>

std::string utc_timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

void JsonLinesAnalytics::start(std::string_view tracking_id, bool dry_run) {
    started_ = true;
    dry_run_ = dry_run;
    append({{"start", tracking_id}, {"dry_run", dry_run}});
}

void JsonLinesAnalytics::event(std::string_view category, std::string_view action) {
    append({{"category", category}, {"action", action}});
}

void JsonLinesAnalytics::screen_view(std::string_view name) { append({{"screen", name}}); }

void JsonLinesAnalytics::append(nlohmann::json line) {
    if (!started_) {
        if (!std::exchange(told_dropped_, true)) log_.write("analytics: not started; events are dropped");
        return;
    }
    if (dry_run_ && !line.contains("start")) return;
    std::error_code ec;
    if (std::filesystem::file_size(file_, ec) >= cap_ && !ec) {
        std::filesystem::path older = file_;
        older += ".1";
        std::filesystem::rename(file_, older, ec);
    }
    nlohmann::json out = {{"time", utc_timestamp()}};
    out.update(line);
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream f(file_, std::ios::app);
    // Texts come from the game, but a broken UTF-8 byte must not stop the line.
    f << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!f && !std::exchange(told_failed_, true)) log_.write("analytics: cannot write " + file_.string());
}
