// The badges and marks that tell the player what happened must tell their stories
// apart: each multiplier hotter than the last, each hint beat unlike the other.
#include <gtest/gtest.h>

#include "art/catalogue.hpp"
#include "art/draw.hpp"
#include "support/svg_render.hpp"

namespace {

TEST(MultiplierBadges, EachStepDiffersClearlyFromTheOneBeforeAndWearsItsColour) {
    const art::Sprite* badge = art::find("spr_multiplier");
    ASSERT_NE(badge, nullptr);
    for (int f = 0; f < badge->frames; ++f) {
        if (f > 0) {
            EXPECT_GE(art::draw::delta_e(art::multiplier_colour(f - 1), art::multiplier_colour(f)), 12)
                << "x" << f << " and x" << f + 1 << " look alike";
        }
        // Low on the badge's face, below its digits, the badge shows its own colour.
        const SvgRaster r = render_svg(art::svg(*badge, f));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_LT(art::draw::delta_e(r.at(42, 43), art::multiplier_colour(f)), 6) << "x" << f + 1;
    }
}

TEST(HintMarks, TheChipToLiftAndThePlaceToDropOnLookDifferent) {
    const art::Sprite* arrow = art::find("spr_hint_arrow");
    ASSERT_NE(arrow, nullptr);
    ASSERT_EQ(arrow->frames, 2);
    const SvgRaster lift = render_svg(art::svg(*arrow, 0)), drop = render_svg(art::svg(*arrow, 1));
    // Up and down: the lift arrow's tip is at the top, the drop arrow's at the bottom.
    EXPECT_GT(art::draw::delta_e(lift.at(32, 40), drop.at(32, 40)), 12);
    int lift_top = 0, drop_top = 0;
    for (int x = 26; x < 38; ++x) lift_top += lift.at(x, 12).r > 0, drop_top += drop.at(x, 46).r > 0;
    EXPECT_GT(lift_top, 0);
    EXPECT_GT(drop_top, 0);
}

}  // namespace
