// Days and times in UTC, as the saves, the boards and the analytics write them.
#pragma once

#include <ctime>
#include <string>

// "2027-01-02".
std::string utc_day(std::time_t seconds);
// "2027-01-02T09:46:12Z".
std::string utc_time(std::time_t seconds);
