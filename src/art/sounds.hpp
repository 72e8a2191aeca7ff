// The game's sound clips, synthesised at start-up from oscillators, envelopes and noise,
// so the game ships no sound files. Each clip is short, mono and free of clicks.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio.hpp"

namespace art {

// The roles a clip can be asked for: "tap", "lift", "drop", "merge", "2048", "refusal".
std::span<const std::string_view> sound_roles();

// The clip of `role` as mono 16-bit samples at `sample_rate` Hz: under 0.6 s, peaking
// near -3 dBFS, starting and ending at silence. Empty for an unknown role or a
// sample rate below 8000.
std::vector<std::int16_t> synthesise(std::string_view role, int sample_rate);

// The clips as the backends take them.
SoundCatalogue sound_catalogue();

}  // namespace art
