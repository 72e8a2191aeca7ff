/*
 * Mixes 16-bit clips into one float bus and keeps its peaks down. Starting a clip only fills in a
 * channel; rendering then advances each busy channel, sums them, applies the volume and runs the
 * limiter in place. The limiter keeps its rings and gain between calls, so a stream can be
 * rendered in blocks of differing size.
 */
#include "platform/mixing.hpp"

#include <algorithm>
#include <cmath>

namespace mixing {

double soft_limit(double x) {
    const double a = std::abs(x);
    if (a <= kThreshold) return x;
    const double room = kCeiling - kThreshold;
    // The curve leaves the threshold with slope 1, so there is no kink, and flattens towards the
    // ceiling: 1.0 comes out at about 0.8908.
    return std::copysign(kThreshold + room * std::tanh((a - kThreshold) / room), x);
}

// At 48000 Hz the look-ahead is 144 samples. The minimum of one keeps the rings from being empty,
// and sum_ starts as the total of held_, all ones.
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
        const double a = std::abs(double(x));
        figures_.bus_peak = std::max(figures_.bus_peak, a);
        // A peak of 1.2 needs a gain of 0.84 / 1.2 = 0.7.
        need_[at_] = a > kThreshold ? kThreshold / a : 1.0;
        // The least gain any sample in the look-ahead needs: taken at once, let go slowly.
        double least = 1;
        for (double n : need_) least = std::min(least, n);
        gain_ = least < gain_ ? least : gain_ + (least - gain_) * release_;
        // Smoothed over the look-ahead, the gain has come all the way down by the time the
        // sample that needed it leaves the delay.
        sum_ += gain_ - held_[at_];
        held_[at_] = gain_;
        // The slot after at_ holds the oldest sample, which has to be read now because the next
        // step overwrites it.
        const std::size_t oldest = (at_ + 1) % look_;
        const float out = delay_[oldest];
        delay_[at_] = x;
        const double gain = std::min(1.0, sum_ / double(look_));
        // The let-go creeps back to unity without ever quite reaching it: a sample counts
        // as limited while the gain is a tenth of a decibel down or more.
        if (gain < 0.98855) ++figures_.limited;
        figures_.least_gain = std::min(figures_.least_gain, gain);
        ++figures_.samples;
        samples[i] = static_cast<float>(soft_limit(double(out) * gain));
        at_ = oldest;
    }
}

// Successive chain notes take voices 0, 1, 2, 0 and fade 1, 2, 0, 1. A fanfare leaves the turn
// where it was.
ChainVoices::Start ChainVoices::start(Voicing voicing) {
    Start s;
    if (voicing == Voicing::ChainNote) {
        s.voice = next_;
        s.fade[s.fades++] = (next_ + 1) % kVoices;  // the voice of the note two before
        next_ = (next_ + 1) % kVoices;
    } else if (voicing == Voicing::Fanfare) {
        for (int v = 0; v < kVoices; ++v) s.fade[s.fades++] = v;
    }
    return s;
}

Mixer::Mixer(int sample_rate) : rate_(sample_rate), limiter_(sample_rate) {}

int Mixer::add_clip(std::vector<std::int16_t> samples) {
    clips_.push_back(std::move(samples));
    return static_cast<int>(clips_.size()) - 1;
}

void Mixer::set_clip(int clip, std::vector<std::int16_t> samples) {
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) return;
    // Channels are freed first because their positions index the old samples.
    for (Channel& c : channels_)
        if (c.clip == clip) c.clip = -1;
    clips_[static_cast<std::size_t>(clip)] = std::move(samples);
}

bool Mixer::play(int clip, Voicing voicing) {
    if (clip < 0 || clip >= static_cast<int>(clips_.size()) || volume_ <= 0) return false;
    const ChainVoices::Start start = voices_.start(voicing);
    const float fade = static_cast<float>(1.0 / (kFadeSeconds * rate_));
    for (int i = 0; i < start.fades; ++i)
        if (start.fade[i] != start.voice && channels_[start.fade[i]].clip >= 0) channels_[start.fade[i]].fade = fade;
    Channel* channel = nullptr;
    if (start.voice >= 0) {
        // A chain note replaces whatever its voice still holds, so it is never dropped for lack of
        // a channel.
        channel = &channels_[start.voice];
    } else {
        const auto free = std::find_if(channels_.begin() + ChainVoices::kVoices, channels_.end(),
                                       [](const Channel& c) { return c.clip < 0; });
        if (free == channels_.end()) return false;
        channel = &*free;
    }
    *channel = Channel{clip, 0, 1, 0};
    return true;
}

void Mixer::set_volume(double volume) { volume_ = static_cast<float>(std::clamp(volume, 0.0, 1.0)); }

void Mixer::render(float* out, int count) {
    std::fill(out, out + count, 0.0f);
    for (Channel& c : channels_) {
        if (c.clip < 0) continue;
        const std::vector<std::int16_t>& clip = clips_[static_cast<std::size_t>(c.clip)];
        for (int i = 0; i < count && c.at < clip.size(); ++i, ++c.at) {
            // At 48000 Hz the fade step is 1/960, so a voice at full gain falls silent after about
            // 960 samples.
            c.gain = std::max(0.0f, c.gain - c.fade);
            out[i] += clip[c.at] / 32768.0f * c.gain;
        }
        // An empty clip frees its channel here on the first render.
        if (c.at >= clip.size() || c.gain <= 0) c.clip = -1;
    }
    for (int i = 0; i < count; ++i) out[i] *= volume_;
    limiter_.process(out, count);
}

int Mixer::playing() const {
    return static_cast<int>(std::count_if(channels_.begin(), channels_.end(), [](const Channel& c) { return c.clip >= 0; }));
}

}  // namespace mixing
