#include "art/loudness.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {
namespace {

constexpr double kSilence = -70;  // LUFS: the absolute gate, and what silence reads

// One biquad section (direct form I).
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The K-weighting at any rate. BS.1770-4 gives its two filters as coefficients at 48 kHz
// only: a high shelf of about +4 dB above 1.7 kHz (the head's effect on what reaches the
// ear), then a high pass at 38 Hz. The analogue frequencies, gains and Qs below are the
// ones those coefficients come from, as libebur128 derives them (its ebur128.c), and give
// the recommendation's coefficients again at 48 kHz (the loudness test checks that).
Biquad shelf(int rate) {
    const double k = std::tan(std::numbers::pi * 1681.974450955533 / rate);
    const double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad high_pass(int rate) {
    const double k = std::tan(std::numbers::pi * 38.13547087602444 / rate);
    const double q = 0.5003270373238773;
    const double a0 = 1 + k / q + k * k;
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

double lufs(double mean_square) { return mean_square > 0 ? -0.691 + 10 * std::log10(mean_square) : -1000; }
double mean_square(double l) { return std::pow(10.0, (l + 0.691) / 10); }

// The mean square of the K-weighted signal over each 400 ms block starting every `hop`
// samples, up to the block that holds the last sample.
std::vector<double> block_powers(std::span<const float> samples, int rate, std::size_t hop) {
    const std::size_t block = static_cast<std::size_t>(rate) * 4 / 10;
    if (samples.empty() || block == 0 || hop == 0) return {};
    const std::size_t blocks = (samples.size() - 1) / hop + 1;
    const std::size_t total = (blocks - 1) * hop + block;
    std::vector<double> power(total + 1, 0.0);  // power[i]: the sum before sample i
    Biquad a = shelf(rate), b = high_pass(rate);
    for (std::size_t i = 0; i < total; ++i) {
        const double y = b(a(i < samples.size() ? samples[i] : 0.0));
        power[i + 1] = power[i] + y * y;
    }
    std::vector<double> out(blocks);
    for (std::size_t n = 0; n < blocks; ++n) out[n] = std::max(0.0, power[n * hop + block] - power[n * hop]) / double(block);
    return out;
}

}  // namespace

double loudness(std::span<const float> samples, int rate) {
    if (rate <= 0) return kSilence;
    // The blocks whose start lies in the clip: the last of them ends in the silence after it.
    const std::vector<double> blocks = block_powers(samples, rate, static_cast<std::size_t>(rate) / 10);
    const auto gated_mean = [&](double gate) {
        double total = 0;
        std::size_t n = 0;
        for (double p : blocks)
            if (p > gate) total += p, ++n;
        return n ? total / double(n) : 0.0;
    };
    // The gates in mean square rather than LUFS: the same test, without a logarithm a block.
    const double ungated = gated_mean(mean_square(kSilence));
    if (ungated <= 0) return kSilence;
    return std::max(kSilence, lufs(gated_mean(ungated / 10)));
}

std::vector<double> momentary(std::span<const float> samples, int rate, int hop) {
    if (rate <= 0 || hop <= 0) return {};
    std::vector<double> out = block_powers(samples, rate, static_cast<std::size_t>(hop));
    for (double& p : out) p = std::max(kSilence, lufs(p));
    return out;
}

}  // namespace art
