// The game's heavy typeface (Roboto Black) through SDL_ttf, and the strings drawn with
// it kept as textures while they are in use: a frame of unchanged numbers renders and
// allocates nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/log.hpp"

class TextCache {
public:
    // Where Debian's fonts-roboto-unhinted puts the face.
    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Black.ttf";
    // How many strings are kept; the one drawn longest ago makes room for a new one.
    static constexpr std::size_t kCapacity = 96;

    // Loads the face from `font_path`. A face that cannot be loaded writes one line to
    // `log`, and every text is then left out.
    TextCache(SDL_Renderer* renderer, Log& log, const std::string& font_path = kFontPath);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Line {
        SDL_Texture* texture = nullptr;  // white on clear; colour it with a colour mod
        int w = 0, h = 0;
        double middle = 0;  // pixels from the texture's top to the middle of the capitals
    };
    // The string at `pixels` pixels to the em; null for an empty string or no face.
    const Line* get(std::string_view text, int pixels);

    bool has_font() const { return !font_data_.empty(); }
    // Strings rendered so far (each one a new texture).
    std::int64_t renders() const { return renders_; }

private:
    struct Entry {
        std::string text;
        int pixels = 0;
        Line line;
        std::uint64_t used = 0;
    };
    // The face set to `pixels` pixels to the em; null when it cannot be opened.
    TTF_Font* face(int pixels);

    SDL_Renderer* renderer_;
    Log& log_;
    std::vector<unsigned char> font_data_;
    // One face, set to each size as a string needs it: every open face holds copies of
    // the typeface's tables (FreeType's and HarfBuzz's, half a megabyte), and texts that
    // grow and shrink are drawn at dozens of sizes.
    TTF_Font* font_ = nullptr;
    int pixels_ = 0;
    double middle_ = 0;  // from the top of a line to the middle of the capitals, at pixels_
    std::vector<Entry> entries_;
    std::uint64_t clock_ = 0;
    std::int64_t renders_ = 0;
    bool ttf_ = false;
};
