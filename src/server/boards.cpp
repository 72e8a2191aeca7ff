/*
 * Checks board names against the fixed list and turns a board and a day into a store key, which
 * carries the day only when the name begins with "daily-", so other boards keep one key.
 */
#include "server/boards.hpp"

#include <algorithm>
#include <ctime>

#include "platform/utc.hpp"

bool known_board(std::string_view board) { return std::find(kBoards.begin(), kBoards.end(), board) != kBoards.end(); }

bool is_daily(std::string_view board) { return board.rfind("daily-", 0) == 0; }

std::string utc_day(std::chrono::system_clock::time_point t) {
    return utc_day(std::chrono::system_clock::to_time_t(t));
}

std::string utc_time(std::chrono::system_clock::time_point t) {
    return utc_time(std::chrono::system_clock::to_time_t(t));
}

std::string board_key(std::string_view board, const std::string& day) {
    return is_daily(board) ? std::string(board) + "/" + day : std::string(board);
}
