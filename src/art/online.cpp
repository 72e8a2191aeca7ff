// The options' entry of the game online: the option buttons' indigo pill with a globe.
#include "art/controls.hpp"
#include "art/draw.hpp"
#include "art/painters.hpp"
#include "art/palette.hpp"

namespace art::paint {

using namespace draw;

std::string online_option() {
    constexpr double kW = 460, kH = 104;
    Doc d(kW, kH);
    pill(d, kW, kH, kIndigo);
    const double cy = pill_middle(kH);
    d.put(circle(58, cy, 28, css(kSky)));
    const char* line = "stroke='#ffffff' stroke-width='3'";
    d.put(circle(58, cy, 15, "none", line), ellipse(58, cy, 6.5, 15, "none", line));
    d.put(path(cat("M43 ", cy, "H73"), "none", line));
    d.put(text(262, cy, 36, "#ffffff", "ONLINE", "letter-spacing='2'"));
    return d.finish();
}

}  // namespace art::paint
