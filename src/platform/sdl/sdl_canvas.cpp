/*
 * Draws the game's pictures on an SDL renderer, turning design units into output pixels through
 * port_. A frame has to start with begin() or begin_within(): both go through fit(), which works
 * out port_, passes its scale to the art and resets the clip state. The drawing calls then place
 * their shapes with that port_, take textures from the art and the text cache, and return at once
 * while clipped_out_ is set. end() lifts the clip rectangle.
 */
#include "platform/sdl/sdl_canvas.hpp"

#include <algorithm>
#include <cmath>

namespace {

Uint8 byte(double alpha) { return static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)); }

SDL_Color colour_of(Rgb c, double alpha) { return {c.r, c.g, c.b, byte(alpha)}; }

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, ArtTextures& art, TextCache& texts)
    : renderer_(renderer), art_(art), texts_(texts) {}

// A target texture can differ in size from the window, so its own size is used while one is set.
SDL_Point SdlCanvas::output_size(SDL_Renderer* renderer) {
    SDL_Point size{0, 0};
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer))
        SDL_QueryTexture(target, nullptr, nullptr, &size.x, &size.y);
    else
        SDL_GetRendererOutputSize(renderer, &size.x, &size.y);
    return size;
}

namespace {

// The casts drop fractions, and the size comes from the difference of the edges: left 10 and right
// 110 give x 10 and w 100.
SDL_Rect pixels(const Box& b) {
    return {static_cast<int>(b.left), static_cast<int>(b.top), static_cast<int>(b.right - b.left),
            static_cast<int>(b.bottom - b.top)};
}

}  // namespace

// The scale goes to the art before its finished textures are uploaded. The clip left by an earlier
// frame is removed here, and blending is switched off so that the background fills replace what is
// there instead of mixing with it.
SDL_Rect SdlCanvas::fit(const View& view) {
    const SDL_Point out = output_size(renderer_);
    port_ = PortMap::fit(view, out.x, out.y);
    art_.follow(port_.scale);
    art_.upload_ready();
    clipped_out_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    return pixels(port_.view_pixels());
}

void SdlCanvas::begin(const View& view, Rgb background, Rgb window) {
    const SDL_Rect area = fit(view);
    if (port_.fills_output()) {
        SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
        SDL_RenderClear(renderer_);
        return;
    }
    // The whole output takes the window colour first, then the view's area is painted over it. The
    // clip comes last and keeps sprites that overhang the view off the surround. A view that fills
    // the output has no surround, so one clear is enough above.
    SDL_SetRenderDrawColor(renderer_, window.r, window.g, window.b, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
    SDL_RenderFillRect(renderer_, &area);
    SDL_RenderSetClipRect(renderer_, &area);
}

SDL_Rect SdlCanvas::region_pixels(const Box& region) const {
    // Around the view only the window colour shows, and it stays.
    const SDL_Rect area = pixels(port_.view_pixels()), wanted = pixels(port_.to_output_pixels(region));
    // A region that misses the view gives a rectangle of zeros, which begin_within() takes as
    // nothing to draw. With a view from x 100 to 500, a region from 450 to 600 is cut to 450 to
    // 500.
    SDL_Rect clip{};
    return SDL_IntersectRect(&wanted, &area, &clip) ? clip : SDL_Rect{};
}

void SdlCanvas::begin_within(const View& view, Rgb background, Rgb, const Box& region) {
    fit(view);
    const SDL_Rect clip = region_pixels(region);
    // An empty clip rectangle would turn clipping off, so nothing is drawn instead.
    if (clip.w <= 0 || clip.h <= 0) {
        // Stays set until the next fit(), so the frame's drawing calls do nothing.
        clipped_out_ = true;
        return;
    }
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
    // A fill rather than SDL_RenderClear, which ignores the clip rectangle and would wipe the
    // picture outside the region.
    SDL_RenderFillRect(renderer_, &clip);
}

void SdlCanvas::sprite(std::string_view name, int frame, double x, double y, const SpriteDraw& how) {
    if (clipped_out_) return;
    if (how.alpha <= 0 || how.xscale == 0 || how.yscale == 0) return;
    const ArtTextures::Frame f = art_.get(name, frame, how.white);
    if (!f.texture) return;
    const double k = port_.scale;
    const double sx = std::abs(how.xscale), sy = std::abs(how.yscale);
    // The texture may be a little larger than the frame (its size is rounded up to
    // whole pixels), so its extent in design units comes from its own size.
    const double units_w = f.w / f.scale, units_h = f.h / f.scale;
    // Distance in output pixels from the drawn rectangle's left edge to the sprite's origin.
    // Mirroring swaps the sides, so the origin is then measured from the other edge: with ox 10, a
    // width of 50, xscale -2 and a port scale of 3, it is (50 - 10) * 2 * 3 = 240 pixels into a
    // rectangle 300 wide.
    const double origin_x = (how.xscale >= 0 ? f.sprite->ox : units_w - f.sprite->ox) * sx * k;
    const double origin_y = (how.yscale >= 0 ? f.sprite->oy : units_h - f.sprite->oy) * sy * k;
    const Vec2 at = port_.to_output({x, y});
    const SDL_FRect dst{static_cast<float>(at.x - origin_x), static_cast<float>(at.y - origin_y),
                        static_cast<float>(units_w * sx * k), static_cast<float>(units_h * sy * k)};
    // The alpha mod stays on the texture after a draw, so it is set each time, for opaque sprites
    // too.
    SDL_SetTextureAlphaMod(f.texture, byte(how.alpha));
    const int flip = (how.xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (how.yscale < 0 ? SDL_FLIP_VERTICAL : 0);
    if (how.angle == 0 && flip == 0) {
        SDL_RenderCopyF(renderer_, f.texture, nullptr, &dst);
    } else {
        // SDL measures the centre of rotation from the top left of dst, which is what origin_x and
        // origin_y already hold.
        const SDL_FPoint centre{static_cast<float>(origin_x), static_cast<float>(origin_y)};
        // SDL turns clockwise; the game's angles turn counter-clockwise as the player sees them.
        SDL_RenderCopyExF(renderer_, f.texture, nullptr, &dst, -how.angle, &centre, static_cast<SDL_RendererFlip>(flip));
    }
}

void SdlCanvas::rect(const Box& box, Rgb colour, double alpha) {
    if (clipped_out_) return;
    if (alpha <= 0 || box.empty()) return;
    const Vec2 a = port_.to_output({box.left, box.top});
    const Vec2 b = port_.to_output({box.right, box.bottom});
    const SDL_FRect r{static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x - a.x),
                      static_cast<float>(b.y - a.y)};
    // The blend mode is renderer state that the previous shape may have changed, so each shape
    // sets its own. Opaque ones simply overwrite.
    SDL_SetRenderDrawBlendMode(renderer_, alpha >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, byte(alpha));
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlCanvas::gradient(const Box& box, Rgb top, Rgb bottom, double alpha) {
    if (clipped_out_) return;
    if (alpha <= 0 || box.empty()) return;
    const Vec2 a = port_.to_output({box.left, box.top});
    const Vec2 b = port_.to_output({box.right, box.bottom});
    const SDL_Color ct = colour_of(top, alpha), cb = colour_of(bottom, alpha);
    const float l = static_cast<float>(a.x), t = static_cast<float>(a.y);
    const float r = static_cast<float>(b.x), btm = static_cast<float>(b.y);
    // Corners run clockwise from the top left. The upper two carry one colour and the lower two
    // the other, so SDL blends between them down the box. The index list splits it into two
    // triangles along the diagonal from top left to bottom right.
    const SDL_Vertex v[4] = {{{l, t}, ct, {0, 0}}, {{r, t}, ct, {0, 0}}, {{r, btm}, cb, {0, 0}}, {{l, btm}, cb, {0, 0}}};
    const int index[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(renderer_, alpha >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, v, 4, index, 6);
}

void SdlCanvas::text(std::string_view text, double x, double y, double size, Rgb colour, double alpha, Align align) {
    if (clipped_out_) return;
    if (alpha <= 0 || size <= 0) return;
    // The string is rendered at its final pixel size, not stretched: size 32 at a port scale of
    // 1.5 asks for 48 pixels.
    const TextCache::Line* line = texts_.get(text, static_cast<int>(std::lround(size * port_.scale)));
    if (!line) return;
    // y marks the middle of the capitals, not the top of the line: at output y 100 with a middle
    // of 20, the texture starts at 80.
    const Vec2 at = port_.to_output({x, y});
    double left = at.x;
    if (align == Align::Centre) left -= line->w / 2.0;
    if (align == Align::Right) left -= line->w;
    // Whole pixels keep the glyphs as sharp as SDL_ttf drew them.
    const SDL_Rect dst{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(at.y - line->middle)), line->w,
                       line->h};
    // The cached texture is white and shared by all draws of the same string and size, so colour
    // and alpha are set anew each time.
    SDL_SetTextureColorMod(line->texture, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(line->texture, byte(alpha));
    SDL_RenderCopy(renderer_, line->texture, nullptr, &dst);
}

// port_ is kept, so region_pixels() still answers for the frame just finished.
void SdlCanvas::end() { SDL_RenderSetClipRect(renderer_, nullptr); }
