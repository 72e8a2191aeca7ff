// The game's side of the page's sound module (platform/web/mix, a wasm of its own for the
// AudioWorklet): the game's clips, which the module synthesises on the audio thread.
#include "art/sounds.hpp"

SoundCatalogue mix_sounds() { return art::sound_catalogue(); }
