// The game's mix as a wasm module of its own, for the page's AudioWorklet: the same
// mixing::Mixer the desktop renders, with no JavaScript glue, so the worklet can run it
// on the audio thread. The page hands it the clips once, then plays by number.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/mixing.hpp"

namespace {

std::unique_ptr<mixing::Mixer> mixer;
std::vector<float> staging;
std::vector<float> out;

}  // namespace

extern "C" {

// A mixer at the context's rate, with nothing in it.
__attribute__((used, visibility("default"))) void mix_start(int rate) {
    mixer = std::make_unique<mixing::Mixer>(rate);
}

// Where the next clip's `count` samples are written before mix_add_clip keeps them.
__attribute__((used, visibility("default"))) float* mix_staging(int count) {
    staging.assign(static_cast<std::size_t>(count > 0 ? count : 0), 0.0f);
    return staging.data();
}

__attribute__((used, visibility("default"))) int mix_add_clip() { return mixer ? mixer->add_clip(staging) : -1; }

__attribute__((used, visibility("default"))) void mix_play(int clip, int voicing) {
    if (mixer) mixer->play(clip, static_cast<Voicing>(voicing));
}

__attribute__((used, visibility("default"))) void mix_volume(double volume) {
    if (mixer) mixer->set_volume(volume);
}

// The next `count` samples of the mix, valid until the next call.
__attribute__((used, visibility("default"))) float* mix_render(int count) {
    out.resize(static_cast<std::size_t>(count > 0 ? count : 0));
    if (mixer) mixer->render(out.data(), count);
    return out.data();
}

}
