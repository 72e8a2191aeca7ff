/*
 * Keeps lines in memory until take() hands them over, leaving an empty list.
 */
#include "platform/log.hpp"

#include <cstdio>
#include <utility>

void Log::write(std::string line) {
    if (echo) std::fprintf(stderr, "%s\n", line.c_str());
    lines_.push_back(std::move(line));
}

std::vector<std::string> Log::take() { return std::exchange(lines_, {}); }
