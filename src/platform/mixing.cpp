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
