/*
 * Formats a time as UTC text through one shared helper, whatever the device's time zone.
 */
#include "platform/utc.hpp"

namespace {

std::string utc_text(std::time_t seconds, const char* format) {
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    // The longer format takes 20 characters for a four-digit year, plus the closing NUL.
    char text[48];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

}  // namespace

std::string utc_day(std::time_t seconds) { return utc_text(seconds, "%Y-%m-%d"); }

std::string utc_time(std::time_t seconds) { return utc_text(seconds, "%Y-%m-%dT%H:%M:%SZ"); }
