// The two timers that tell analytics how long a game and a board lasted. They move
// with the player from screen to screen, so they can report when the game is over.
#pragma once

#include "platform/object.hpp"

class GameLengthTimer : public Object {
public:
    GameLengthTimer() { persistent = true; }
    std::string_view kind() const override { return "GameLengthTimer"; }
    void on_create() override;
    void on_begin_frame() override;
};

class BoardLengthTimer : public Object {
public:
    BoardLengthTimer() { persistent = true; }
    std::string_view kind() const override { return "BoardLengthTimer"; }
    void on_create() override;
    void on_begin_frame() override;
};

// Whole minutes in a count of frames; the reports reckon 60 frames to the second.
inline int whole_minutes(int frames) { return frames / 60 / 60; }
