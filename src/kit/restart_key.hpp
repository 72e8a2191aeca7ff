// RestartKey: on the screens that carry it, the R key starts the whole program over.
// Everything not yet saved is lost, as when the game is closed and opened again.
#pragma once

#include "platform/object.hpp"
#include "platform/runtime.hpp"

class RestartKey : public Object {
public:
    std::string_view kind() const override { return "RestartKey"; }
    void on_key(std::string_view name) override {
        if (name == "R") runtime().restart_game();
    }
};
