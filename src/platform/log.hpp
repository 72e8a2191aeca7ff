// The debug log: short lines for whoever reads the console or a dump. Nothing in the
// game depends on what is written here.
#pragma once

#include <string>
#include <vector>

class Log {
public:
    // Echo each line to standard error as well (the desktop game does; tests do not).
    bool echo = false;

    void write(std::string line);
    // The lines written since the previous take().
    std::vector<std::string> take();

private:
    std::vector<std::string> lines_;
};
