// Placeholder until the SDL backend lands.
#include "platform/sdl/desktop.hpp"

#include <SDL.h>

#include <cstdio>

int run_desktop(Game, const DesktopOptions&) {
    std::fprintf(stderr, "stackwell: the desktop window is not built yet; use --headless\n");
    return 1;
}

HeadlessRunner::ShotWriter software_shot_writer() { return nullptr; }

std::string default_data_dir() {
    char* path = SDL_GetPrefPath("Stackwell", "stackwell");
    std::string dir = path ? path : "./stackwell-data/";
    SDL_free(path);
    return dir;
}
