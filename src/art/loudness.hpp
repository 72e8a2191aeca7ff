// Loudness as a listener hears it, measured as ITU-R BS.1770-4 does: K-weighted, in
// 400 ms blocks every 100 ms, gated, in LUFS. The game levels its sounds by it.
#pragma once

#include <span>
#include <vector>

namespace art {

// The integrated loudness of mono `samples` (full scale 1.0) at `rate` Hz: the blocks
// from the first sample on, absolute gate at -70 LUFS, relative gate 10 LU below the
// blocks that pass it. A clip shorter than a block is read with silence after it up to
// its last block's end, as a meter reads it with the silence that follows. A mono
// channel weighs 1, so a full-scale 997 Hz sine reads -3.01 LUFS. -70 for silence.
double loudness(std::span<const float> samples, int rate);

// The momentary loudness of the 400 ms block starting at every `hop`-th sample, K-weighted
// from the first sample (a block running past the end reads silence there).
std::vector<double> momentary(std::span<const float> samples, int rate, int hop);

}  // namespace art
