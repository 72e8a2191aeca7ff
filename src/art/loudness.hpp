// Loudness as a listener hears it: K-weighted, gated integrated loudness in LUFS, the
// broadcast measure that game audio levels its sounds by.
#pragma once

#include <span>

namespace art {

// The integrated loudness of mono `samples` (full scale 1.0) at `rate` Hz, heard alone
// in silence: the clip is measured in 400 ms blocks, with silence around it, and the
// blocks more than 10 LU below the loud part are gated out. -70 for silence.
double loudness(std::span<const float> samples, int rate);

}  // namespace art
