// The game's sound clips, synthesised at start-up from oscillators, envelopes and noise,
// so the game ships no sound files. Each clip is short, mono and free of clicks, and is
// levelled by loudness for its role rather than by peak.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio.hpp"

namespace art {

// The roles a clip can be asked for: "tap", "lift", "drop", "merge" (and "merge2" to
// "merge8", the same merge higher up a scale), "2048", "refusal", "pop", the notes of
// the board sweep, "sweep1" to "sweep42", and the deal's knocks, "deal1" to "deal5".
std::span<const std::string_view> sound_roles();

// The merge of a chain at this multiplier (1 for the first merge of a drop): each merge
// sounds a step higher than the one before, up to the eighth.
std::string_view merge_sound(long long multiplier);

// The note of the board sweep for its `step`-th chip (from 1) of `steps`: every step a
// different note, each higher than the last. A sweep of up to 15 chips climbs the merges'
// major scale and on through the next octave; a longer one climbs in semitones.
std::string_view sweep_sound(int step, int steps);

// The knock of the deal's `landing`-th landing: the knocks take turns, so two dozen
// landings in a row do not hammer one sound.
std::string_view deal_sound(int landing);

// The clip of `role` as mono 16-bit samples at `sample_rate` Hz: about a second at most,
// at its role's loudness, peaking below the mix limiter's threshold, starting and ending at
// silence. Empty for an unknown role or a sample rate below 8000.
std::vector<std::int16_t> synthesise(std::string_view role, int sample_rate);

// How a role's clip shares the mix: merges and sweep notes are chain notes, "2048" a fanfare.
Voicing voicing(std::string_view role);

// The clips as the backends take them.
SoundCatalogue sound_catalogue();

}  // namespace art
