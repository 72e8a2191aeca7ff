#include "art/loudness.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace art {
namespace {

constexpr double kSilence = -70;  // LUFS; quieter blocks count as silence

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

// The K-weighting at any rate: a high shelf of about +4 dB above 1.7 kHz (the head's
// effect on what reaches the ear), then a high pass at 38 Hz.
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

}  // namespace

double loudness(std::span<const float> samples, int rate) {
    if (samples.empty() || rate <= 0) return kSilence;
    // Blocks of 400 ms, a block starting at every sample rather than every 100 ms, so a
    // short clip reads the same wherever it starts; silence of a block before and after,
    // so every sample lies in as many blocks as any other and the filters ring out.
    const std::size_t block = static_cast<std::size_t>(rate) * 4 / 10;
    const std::size_t total = block + samples.size() + block;
    std::vector<double> power(total);
    Biquad a = shelf(rate), b = high_pass(rate);
    for (std::size_t i = 0; i < total; ++i) {
        const double x = i >= block && i - block < samples.size() ? samples[i - block] : 0.0;
        const double y = b(a(x));
        power[i] = y * y;
    }
    std::vector<double> blocks;
    blocks.reserve(total);
    double sum = 0;
    for (std::size_t i = 0; i < total; ++i) {
        sum += power[i];
        if (i >= block) sum -= power[i - block];
        if (i + 1 >= block) blocks.push_back(std::max(0.0, sum) / block);
    }
    // The gates in mean square rather than LUFS: the same test, without a logarithm a block.
    const auto gated_mean = [&](double gate) {
        double total_power = 0;
        std::size_t n = 0;
        for (double p : blocks)
            if (p > gate) total_power += p, ++n;
        return n ? total_power / n : 0.0;
    };
    const auto mean_square = [](double l) { return std::pow(10.0, (l + 0.691) / 10); };
    const double ungated = gated_mean(mean_square(kSilence));
    if (ungated <= 0) return kSilence;
    return std::max(kSilence, lufs(gated_mean(ungated / 10)));
}

}  // namespace art
