// Helpers for tests that walk the screens around a game: press the buttons a player
// sees, by kind, at the middle of their touch box.
#pragma once

#include <fstream>
#include <sstream>

#include "support/game_fixture.hpp"

class ScreensFixture : public GameFixture {
protected:
    // A fresh run from the very first screen, as the player launches the game. Unless a
    // test set `tut` to 0, the saves say the tutorial is done.
    void launch(std::uint64_t seed = 1) {
        if (tut == 1) std::ofstream(data_dir / "tallyscore.ini", std::ios::app) << "\n[tut]\ndone=1\n";
        make_runner(seed);
        rt().start(rt().game().first_screen);
    }
    // Runs until `kind` is the current screen.
    void run_until_screen(std::string_view kind, int limit = 2000) {
        frames_until([&] { return screen().kind() == kind; }, limit);
    }
    template <class T>
    Vec2 centre_of() {
        T* o = screen().first<T>();
        EXPECT_NE(o, nullptr) << "no such button on " << screen().kind();
        return o ? o->centre() : Vec2{-1, -1};
    }
    template <class T>
    void tap_on() {
        const Vec2 at = centre_of<T>();
        tap(at.x, at.y);
    }
    nlohmann::json services() { return runner->dump()["services"]; }
    // The progress file as it stands on disk.
    std::string progress_file() {
        std::ifstream in(data_dir / "tallyscore.ini");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};
