// Where two recorded frames differ, so that a backend which keeps its last picture
// redraws only that part of it: the boxes of the drawings that were added, removed,
// moved or changed in any way, merged into a few rectangles.
#pragma once

#include <vector>

#include "platform/display_list.hpp"
#include "platform/geometry.hpp"
#include "platform/sprites.hpp"

struct ChangedRegion {
    bool whole = true;       // the whole picture: a new view (a scroll), new colours, or too much changed
    std::vector<Box> boxes;  // otherwise these, in design units; none when nothing changed
};

// What must be redrawn to turn the picture of `before` into that of `after`. A drawing
// of `after` that has its equal in the same order in `before` keeps its pixels; every
// other drawing of either frame adds its box.
ChangedRegion changed_region(const DisplayList& before, const DisplayList& after, const SpriteCatalogue& sprites);

// What must be redrawn of the frame `frames` has just presented.
ChangedRegion changed_region(const PresentedFrames& frames, const SpriteCatalogue& sprites);

// Everything a drawing can touch, in design units: sprites by their frame's size,
// origin, scale and angle; text by a bound on its width (the face is the backend's).
Box reach(const DrawCommand& c, const SpriteCatalogue& sprites);

// Replays `list` on a canvas that still holds the previous picture: the whole frame, or
// each box of `region` in turn, clipped to it, with only the drawings that reach it.
void replay(const DisplayList& list, const ChangedRegion& region, const SpriteCatalogue& sprites, Canvas& canvas);
