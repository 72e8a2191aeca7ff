// Sounds by role ("tap", "lift", "drop", "merge", "2048", "refusal") at a master volume.
#pragma once

#include <string_view>

class Audio {
public:
    virtual ~Audio() = default;
    // Plays a sound at the master volume; at volume 0 nothing is heard.
    virtual void play(std::string_view role) = 0;
    virtual void set_master_volume(double volume) = 0;  // 0 silent .. 1 full
    virtual double master_volume() const = 0;
};
