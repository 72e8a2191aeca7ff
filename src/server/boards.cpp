#include "server/boards.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>

bool known_board(std::string_view board) { return std::find(kBoards.begin(), kBoards.end(), board) != kBoards.end(); }

bool is_daily(std::string_view board) { return board.rfind("daily-", 0) == 0; }

namespace {
std::tm utc(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    return parts;
}
}  // namespace

std::string utc_day(std::chrono::system_clock::time_point t) {
    const std::tm p = utc(t);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", p.tm_year + 1900, p.tm_mon + 1, p.tm_mday);
    return text;
}

std::string utc_time(std::chrono::system_clock::time_point t) {
    const std::tm p = utc(t);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", p.tm_year + 1900, p.tm_mon + 1, p.tm_mday,
                  p.tm_hour, p.tm_min, p.tm_sec);
    return text;
}

std::string board_key(std::string_view board, const std::string& day) {
    return is_daily(board) ? std::string(board) + "/" + day : std::string(board);
}
