#include "platform/mixing.hpp"

#include <algorithm>
#include <cmath>

namespace mixing {

double soft_limit(double x) {
    const double a = std::abs(x);
    if (a <= kKnee) return x;
    const double room = kCeiling - kKnee;
    return std::copysign(kKnee + room * std::tanh((a - kKnee) / room), x);
}

std::vector<float> soft_limit_curve(int points, double range) {
    std::vector<float> curve(static_cast<std::size_t>(std::max(points, 2)));
    for (std::size_t i = 0; i < curve.size(); ++i)
        curve[i] = static_cast<float>(soft_limit(range * (2.0 * i / (curve.size() - 1) - 1)));
    return curve;
}

Limiter::Limiter(int sample_rate)
    : look_(static_cast<std::size_t>(std::max(1, sample_rate * 3 / 1000))),
      release_(1 - std::exp(-1.0 / (0.08 * sample_rate))),
      delay_(look_, 0.0f),
      need_(look_, 1.0),
      held_(look_, 1.0),
      sum_(static_cast<double>(look_)) {}

void Limiter::process(float* samples, int count) {
    for (int i = 0; i < count; ++i) {
        const float x = samples[i];
        const double a = std::abs(double(x)) * kHeadroom;
        need_[at_] = a > kKnee ? kKnee / a : 1.0;
        // The least gain any sample in the look-ahead needs: taken at once, let go slowly.
        double least = 1;
        for (double n : need_) least = std::min(least, n);
        gain_ = least < gain_ ? least : gain_ + (least - gain_) * release_;
        // Smoothed over the look-ahead, the gain has come all the way down by the time the
        // sample that needed it leaves the delay.
        sum_ += gain_ - held_[at_];
        held_[at_] = gain_;
        const std::size_t oldest = (at_ + 1) % look_;
        const float out = delay_[oldest];
        delay_[at_] = x;
        samples[i] = static_cast<float>(soft_limit(double(out) * kHeadroom * (sum_ / double(look_))));
        at_ = oldest;
    }
}

ChainVoices::Start ChainVoices::start(Voicing voicing) {
    Start s;
    if (voicing == Voicing::ChainNote) {
        s.voice = next_;
        s.fade = {(next_ + 1) % kVoices};  // the voice of the note two before
        next_ = (next_ + 1) % kVoices;
    } else if (voicing == Voicing::Fanfare) {
        for (int v = 0; v < kVoices; ++v) s.fade.push_back(v);
    }
    return s;
}

}  // namespace mixing
