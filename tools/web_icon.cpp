// Writes the game's icon (the catalogue's spr_icon) as an SVG file for the web page's
// manifest: web_icon OUTPUT.svg. Built by em++ and run by node as part of `make web`.
#include <cstdio>
#include <fstream>

#include "art/catalogue.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: web_icon OUTPUT.svg\n");
        return 2;
    }
    const art::Sprite* icon = art::find("spr_icon");
    if (!icon) {
        std::fprintf(stderr, "web_icon: the catalogue has no spr_icon\n");
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << art::svg(*icon, 0);
    return out.good() ? 0 : 1;
}
