// The game's mix as a wasm module of its own, for the page's AudioWorklet: the same
// mixing::Mixer the desktop renders, with no JavaScript glue, so the worklet can run it
// on the audio thread. The clips are synthesised here too, on the audio thread, so the
// page's own thread never waits for them: one at a time while nothing sounds, in the
// catalogue's order, and any clip asked to play before its turn at once.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio.hpp"
#include "platform/mixing.hpp"

// The game's clips, handed over by the program that builds this module.
SoundCatalogue mix_sounds();

namespace {

std::unique_ptr<mixing::Mixer> mixer;
SoundCatalogue sounds;
std::vector<bool> made;
std::size_t next_unmade = 0;
std::vector<float> out;

void make(std::size_t clip) {
    if (made[clip]) return;
    made[clip] = true;
    mixer->set_clip(static_cast<int>(clip), sounds.synthesise ? sounds.synthesise(sounds.roles[clip], mixer->sample_rate())
                                                              : std::vector<std::int16_t>{});
}

}  // namespace

extern "C" {

// A mixer at the context's rate, a clip number kept for every role of the game's clips,
// none of them made yet.
__attribute__((used, visibility("default"))) void mix_start(int rate) {
    mixer = std::make_unique<mixing::Mixer>(rate);
    sounds = mix_sounds();
    made.assign(sounds.roles.size(), false);
    next_unmade = 0;
    for (std::size_t i = 0; i < sounds.roles.size(); ++i) mixer->add_clip({});
}

// Makes the next clip not made yet, unless something sounds (a clip made then could make
// the playing one stutter on a slow device). Returns whether any clip is still to make.
__attribute__((used, visibility("default"))) int mix_make_next() {
    if (!mixer) return 0;
    while (next_unmade < made.size() && made[next_unmade]) ++next_unmade;
    if (next_unmade >= made.size()) return 0;
    if (mixer->playing() == 0) make(next_unmade);
    return 1;
}

__attribute__((used, visibility("default"))) void mix_play(int clip, int voicing) {
    if (!mixer || clip < 0 || clip >= static_cast<int>(made.size())) return;
    make(static_cast<std::size_t>(clip));
    mixer->play(clip, static_cast<Voicing>(voicing));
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
