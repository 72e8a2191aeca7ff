// What a window redraws of a frame that changed: the boxes of the drawings that differ,
// never a pixel that a changed drawing touches left out, and the whole picture when the
// view moved or most of it changed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/changed_region.hpp"

namespace {

// The dot is 10 by 10 with its origin in the middle, so at 100, 100 it covers 95 to 105 both ways.
// The bar is 100 by 20 with its origin at the top left corner.
const Sprite kSprites[] = {{"spr_dot", 1, 10, 10, 5, 5}, {"spr_bar", 1, 100, 20, 0, 0}};
const SpriteCatalogue kCatalogue{kSprites, [](const Sprite&, int) { return std::string(); }};

using Drawing = std::function<void(Canvas&)>;

// The colours are the same for each frame made here, so two frames differ only by their drawings,
// or by the view when a test passes one.
DisplayList frame(const std::vector<Drawing>& drawings, View view = {}) {
    DisplayList list;
    list.begin(view, {255, 255, 255}, {0, 0, 0});
    for (const Drawing& d : drawings) d(list);
    list.end();
    return list;
}

// Captured by value, because the drawing runs later, inside frame(), when these parameters are
// gone.
Drawing dot(double x, double y, SpriteDraw how = {}) {
    return [=](Canvas& c) { c.sprite("spr_dot", 0, x, y, how); };
}
Drawing words(std::string text, double x, double y) {
    return [=](Canvas& c) { c.text(text, x, y, 40, {0, 0, 0}); };
}

// A whole redraw counts as covering each point, so a test of points that are kept has to rule out
// whole first.
bool covered(const ChangedRegion& r, Vec2 p) {
    if (r.whole) return true;
    for (const Box& b : r.boxes)
        if (b.contains(p)) return true;
    return false;
}

TEST(ChangedRegion, CoversWhatChangedAndLeavesTheRest) {
    const Drawing backdrop = [](Canvas& c) { c.rect({0, 0, 640, 1136}, {9, 9, 9}); };
    struct Case {
        const char* what;
        std::vector<Drawing> before, after;
        std::vector<Vec2> redrawn, kept;
    };
    // Both the old and the new place must be redrawn. The dot moving from 100 to 130 leaves 95 to
    // 105, where 96 lies, and enters 125 to 135, where 134 lies. The turned bar leaves its flat
    // box, with 290, 210, and stands up from its origin through 205, 110.
    const Case cases[] = {
        {"the same frame", {backdrop, dot(100, 100)}, {backdrop, dot(100, 100)}, {}, {{100, 100}}},
        {"a dot moves", {backdrop, dot(100, 100), dot(500, 500)}, {backdrop, dot(130, 100), dot(500, 500)},
         {{96, 96}, {134, 104}}, {{500, 500}, {300, 300}}},
        {"a dot fades", {dot(100, 100)}, {dot(100, 100, {.alpha = 0.5})}, {{100, 100}}, {{200, 200}}},
        {"a dot turns about its origin on a bar", {[](Canvas& c) { c.sprite("spr_bar", 0, 200, 200); }},
         {[](Canvas& c) { c.sprite("spr_bar", 0, 200, 200, {.angle = 90}); }}, {{205, 110}, {290, 210}}, {{400, 400}}},
        {"a dot is added between others", {dot(100, 100), dot(500, 500)}, {dot(100, 100), dot(300, 300), dot(500, 500)},
         {{300, 300}}, {{100, 100}, {200, 800}}},
        {"a number grows by a digit", {words("99", 320, 600)}, {words("100", 320, 600)}, {{260, 600}, {380, 600}},
         {{320, 700}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ChangedRegion r = changed_region(frame(c.before), frame(c.after), kCatalogue);
        EXPECT_FALSE(r.whole);
        for (Vec2 p : c.redrawn) EXPECT_TRUE(covered(r, p)) << p.x << ", " << p.y;
        for (Vec2 p : c.kept) EXPECT_FALSE(covered(r, p)) << p.x << ", " << p.y;
    }
}

TEST(ChangedRegion, AMovedViewOrAMostlyNewPictureIsRedrawnWhole) {
    // The same dot in both frames; only the view differs.
    EXPECT_TRUE(changed_region(frame({dot(1, 1)}), frame({dot(1, 1)}, View{0, 40}), kCatalogue).whole);
    std::vector<Drawing> before, after;
    // Dots 10 wide set 10 apart fill the picture, 64 across and 114 down, and each one moves by a
    // pixel, so no drawing stays as it was.
    for (int y = 0; y < 1136; y += 10)
        for (int x = 0; x < 640; x += 10) {
            before.push_back(dot(x, y));
            after.push_back(dot(x + 1, y));
        }
    EXPECT_TRUE(changed_region(frame(before), frame(after), kCatalogue).whole);
}

}  // namespace
