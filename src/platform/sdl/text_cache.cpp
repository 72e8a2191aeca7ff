/*
 * Renders lines of text to textures and keeps them by text and pixel size, so a line drawn again
 * costs a search instead of a render. The constructor loads the typeface file into memory, face()
 * opens it at the first miss and resizes that one font as needed, and get() finds or makes the
 * line. Once kCapacity lines are held, the least recently used gives way. With no usable typeface,
 * get() returns null.
 */
#include "platform/sdl/text_cache.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>

TextCache::TextCache(SDL_Renderer* renderer, Log& log, const std::string& font_path) : renderer_(renderer), log_(log) {
    if (TTF_Init() != 0) {
        log_.write(std::string("text: SDL_ttf does not start: ") + TTF_GetError());
        return;
    }
    ttf_ = true;
    std::error_code error;
    const auto bytes = std::filesystem::file_size(font_path, error);
    std::ifstream in(font_path, std::ios::binary);
    if (!error && in) {
        font_data_.resize(bytes);
        // A short read leaves no partial font: empty font_data_ is the sign that text is off.
        if (!in.read(reinterpret_cast<char*>(font_data_.data()), static_cast<std::streamsize>(bytes))) font_data_.clear();
    }
    if (font_data_.empty()) log_.write("text: cannot read the typeface " + font_path + "; texts are left out");
    entries_.reserve(kCapacity);
}

// Textures belong to the renderer, so the cache must go before it does. The font is closed before
// SDL_ttf shuts down.
TextCache::~TextCache() {
    for (Entry& e : entries_)
        if (e.line.texture) SDL_DestroyTexture(e.line.texture);
    if (font_) TTF_CloseFont(font_);
    if (ttf_) TTF_Quit();
}

TTF_Font* TextCache::face(int pixels) {
    if (!font_) {
        // SDL reads these bytes in place, without a copy, so font_data_ has to stay unchanged
        // while font_ is open. The 1 below hands rw to SDL_ttf to close.
        SDL_RWops* rw = SDL_RWFromConstMem(font_data_.data(), static_cast<int>(font_data_.size()));
        font_ = rw ? TTF_OpenFontRW(rw, 1, pixels) : nullptr;
        if (!font_) {
            log_.write(std::string("text: cannot open the typeface: ") + TTF_GetError());
            // Emptying the data makes get() return early from now on, so the failure is logged
            // once rather than on each text.
            font_data_.clear();
            return nullptr;
        }
        TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
    } else if (pixels != pixels_ && TTF_SetFontSize(font_, pixels) != 0) {
        log_.write(std::string("text: cannot size the typeface: ") + TTF_GetError());
        return nullptr;
    }
    if (pixels != pixels_) {
        pixels_ = pixels;
        int minx = 0, maxx = 0, miny = 0, cap = 0, advance = 0;
        TTF_GlyphMetrics32(font_, 'H', &minx, &maxx, &miny, &cap, &advance);
        // Distance from the line's top to the middle of a capital H: an ascent of 30 and an H
        // reaching 22 give 19.
        middle_ = TTF_FontAscent(font_) - cap / 2.0;
    }
    return font_;
}

// The pointer leads into the cache, and a later miss may reuse its entry, so use it before the
// next call.
const TextCache::Line* TextCache::get(std::string_view text, int pixels) {
    if (text.empty() || font_data_.empty()) return nullptr;
    pixels = std::max(1, pixels);
    ++clock_;
    for (Entry& e : entries_)
        if (e.pixels == pixels && e.text == text) {
            e.used = clock_;
            // A line that failed to render keeps its entry without a texture, so it is not tried
            // again until evicted.
            return e.line.texture ? &e.line : nullptr;
        }

    TTF_Font* font = face(pixels);
    if (!font) return nullptr;
    Entry* slot = nullptr;
    if (entries_.size() < kCapacity) {
        slot = &entries_.emplace_back();
    } else {
        slot = &*std::min_element(entries_.begin(), entries_.end(),
                                  [](const Entry& a, const Entry& b) { return a.used < b.used; });
        if (slot->line.texture) SDL_DestroyTexture(slot->line.texture);
        // Cleared so that a failed render cannot leave the destroyed texture's pointer behind.
        slot->line = {};
    }
    slot->text.assign(text);
    slot->pixels = pixels;
    slot->used = clock_;
    ++renders_;
    // Rendered in white so that a colour modulation can tint the one texture to any colour.
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, slot->text.c_str(), SDL_Color{255, 255, 255, 255})) {
        slot->line.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        slot->line.w = surface->w;
        slot->line.h = surface->h;
        slot->line.middle = middle_;
        SDL_FreeSurface(surface);
        if (slot->line.texture) {
            SDL_SetTextureBlendMode(slot->line.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(slot->line.texture, SDL_ScaleModeLinear);
        }
    }
    return slot->line.texture ? &slot->line : nullptr;
}
