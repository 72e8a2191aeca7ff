// Sounds by role ("tap", "lift", "drop", "merge", "2048", "refusal") at a master volume.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

class Audio {
public:
    virtual ~Audio() = default;
    // Plays a sound at the master volume; at volume 0 nothing is heard.
    virtual void play(std::string_view role) = 0;
    virtual void set_master_volume(double volume) = 0;  // 0 silent .. 1 full
    virtual double master_volume() const = 0;
};

// How a clip shares the mix with the clips before it. The notes of a chain take turns in
// a few voices, so that a fast climb stays one note after another; a fanfare clears them.
enum class Voicing {
    Free,       // plays over whatever sounds
    ChainNote,  // a merge or a sweep note: fades out the chain note two before it
    Fanfare,    // fades out every chain note still ringing, so it stands clear
};

// The clips a backend plays, as the game hands them over: synthesised on the backend's
// own sample rate when its sound starts, so the game ships no sound files.
struct SoundCatalogue {
    std::span<const std::string_view> roles;
    // Mono 16-bit samples of a role's clip; empty for an unknown role.
    std::function<std::vector<std::int16_t>(std::string_view role, int sample_rate)> synthesise;
    std::function<Voicing(std::string_view role)> voicing;
};
