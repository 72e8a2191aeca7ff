// The game's sound clips, synthesised at start-up from oscillators, envelopes and noise,
// so the game ships no sound files. Each clip is short, mono and free of clicks.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio.hpp"

namespace art {

// The roles a clip can be asked for: "tap", "lift", "drop", "merge" (and "merge2" to
// "merge8", the same merge higher up a scale), "2048", "refusal" and "pop".
std::span<const std::string_view> sound_roles();

// The merge of a chain at this multiplier (1 for the first merge of a drop): each merge
// sounds a step higher than the one before, up to the eighth.
std::string_view merge_sound(long long multiplier);

// The clip of `role` as mono 16-bit samples at `sample_rate` Hz: under 0.6 s, peaking
// near -3 dBFS, starting and ending at silence. Empty for an unknown role or a
// sample rate below 8000.
std::vector<std::int16_t> synthesise(std::string_view role, int sample_rate);

// The clips as the backends take them.
SoundCatalogue sound_catalogue();

}  // namespace art
