// The page's entry: the address's ?seed=N&start=SCREEN&mode=classic|timer arrive as the
// command line's options, and the game runs in the browser backend.
#include "art/catalogue.hpp"
#include "art/sounds.hpp"
#include "game/command_line.hpp"
#include "platform/web/web_page.hpp"
#include "registry/registry.hpp"

int main(int argc, char** argv) {
    Options o;
    if (auto error = parse(argc, argv, o)) return bad_usage(*error);
    Game game = make_game();
    open_through_title(game, o);
    WebOptions w;
    w.seed = o.seed.value_or(clock_seed());
    w.start = start_choice(o);
    w.sprites = art::catalogue();
    // The clips are synthesised by the page's sound module on the audio thread
    // (game/mix_main.cpp), so the page's own wasm carries no synthesis.
    w.sounds = {art::sound_roles(), nullptr, art::voicing};
    return run_web(std::move(game), std::move(w));
}
