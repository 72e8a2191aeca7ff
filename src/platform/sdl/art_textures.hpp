// The art catalogue as textures of one SDL renderer. Every frame is rasterised with
// librsvg at the renderer's own pixel scale, so pictures stay crisp at any window size
// and on high-DPI screens: on the drawing thread when a frame is first drawn, and again
// by worker threads in the background when the scale changes. The textures stay within
// a memory budget: past it, the least recently drawn go, and are painted again when
// they are next drawn.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/log.hpp"
#include "platform/sprites.hpp"

// One rasterised frame: straight (not premultiplied) alpha, each pixel 0xAARRGGBB.
struct ArtRaster {
    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels;
    std::string error;  // why the frame could not be painted; the pixels are then clear
};

// Paints frame `frame` of `sprite` from the catalogue at `scale` pixels per design unit.
// The raster is the frame's size times the scale, rounded up. Safe to call from several
// threads at once.
ArtRaster rasterise(const SpriteCatalogue& catalogue, const Sprite& sprite, int frame, double scale);

// The same raster as a solid white silhouette: every pixel white, the alpha kept.
void whiten(ArtRaster& raster);

class ArtTextures {
public:
    // `workers` threads paint the frames drawn so far again at a new scale; with 0 a
    // frame is painted at the new scale when it is next drawn.
    ArtTextures(SDL_Renderer* renderer, SpriteCatalogue catalogue, Log& log, int workers);
    ~ArtTextures();
    ArtTextures(const ArtTextures&) = delete;
    ArtTextures& operator=(const ArtTextures&) = delete;

    // A good number of background workers for this machine.
    static int default_workers();

    // The most the textures may hold, in bytes of pixels (0: no limit). A frame drawn in
    // the current frame is never released, so a screen that draws more than the budget
    // keeps all it draws.
    static constexpr std::size_t kDefaultBudget = 8u << 20;
    void set_budget(std::size_t bytes) { budget_ = bytes; }
    std::size_t held() const { return held_; }

    // The time drawing has waited for pictures to be painted: in all, and in the frame
    // that waited longest.
    struct Stalls {
        double total_ms = 0;
        double longest_frame_ms = 0;
    };
    const Stalls& stalls() const { return stalls_; }

    // Paints at `scale` output pixels per design unit (held to the cap) from now on: a
    // frame never drawn when it is first drawn, the frames drawn so far in the
    // background. Textures of an earlier scale are still drawn, stretched, until their
    // new ones are ready.
    void rasterise(double scale);
    double scale() const { return scale_; }
    // The largest scale worth painting at: what the display can show. A window larger
    // than its display draws the art stretched rather than painting it past that.
    // 0: no cap.
    void set_scale_cap(double cap) { cap_ = cap; }
    // Called once a frame with the scale the output wants: a scale that stays different
    // for a few frames (a window being resized settles first) is rasterised anew.
    void follow(double scale);

    struct Frame {
        SDL_Texture* texture = nullptr;  // null for a name the catalogue lacks
        const Sprite* sprite = nullptr;
        int w = 0, h = 0;  // texture size in pixels
        double scale = 1;  // texture pixels per design unit
    };
    // The texture of a frame (wrapped into the sprite's frame count), or its white
    // silhouette. Blocks while the frame is painted if no texture of it exists yet.
    Frame get(std::string_view name, int frame, bool white = false);

    // Paints these frames ahead, in the background, for a screen the player may open
    // next: those not painted at the current scale, as many as fit in the budget beside
    // what it holds, never releasing a picture for them. Until drawn they are the first
    // to go when room is needed. False when other painting is under way: nothing was
    // started, ask again later.
    bool prepare(const std::vector<std::pair<std::string, int>>& frames);

    // Turns the rasters the workers have finished into textures; called once a frame,
    // before the frame's drawing, and so also the clock of "least recently drawn".
    void upload_ready();
    // Paints every frame of the catalogue at the current scale, and waits for it.
    void finish();
    // Whether every frame painted in the background (those drawn before the scale
    // changed, but for the largest, which wait until they are drawn again) is a
    // texture of the current scale.
    bool complete() const { return complete_; }
    // Whether the pictures on the display may still change with no change in the game:
    // frames of the current scale still arriving, or a new scale settling. The display
    // is drawn every frame while it is.
    bool busy() const { return (!complete_ && !preparing_) || settling_ > 0; }

private:
    struct Job {
        const Sprite* sprite;
        int frame;
    };
    struct Slot {
        SDL_Texture* texture = nullptr;
        double scale = 0;
        int w = 0, h = 0;
        SDL_Texture* white = nullptr;
        double white_scale = 0;
        int white_w = 0, white_h = 0;
        std::uint64_t drawn = 0;  // the frame it was last drawn in
        std::size_t bytes() const {
            return (texture ? std::size_t(w) * h * 4 : 0) + (white ? std::size_t(white_w) * white_h * 4 : 0);
        }
    };
    class Batch;

    void start_batch(bool everything);
    void start_batch(std::vector<bool> ahead);
    void install(int job, const ArtRaster& raster, double scale);
    SDL_Texture* make_texture(const ArtRaster& raster);
    void note(const Sprite& sprite, int frame, const ArtRaster& raster);

    SDL_Renderer* renderer_;
    SpriteCatalogue catalogue_;
    Log& log_;
    int workers_;
    std::vector<Job> jobs_;
    std::vector<int> first_job_;  // per sprite of the catalogue
    std::unordered_map<std::string_view, int> sprite_index_;
    std::vector<std::string> unknown_names_;
    std::vector<Slot> slots_;
    double capped(double scale) const { return cap_ > 0 ? std::min(scale, cap_) : scale; }
    void release_old_scales();
    void release(Slot& s);
    void keep_within_budget();

    double scale_ = 1;
    double cap_ = 0;
    double wanted_ = 0;
    int settling_ = 0;
    bool complete_ = false;
    std::size_t budget_ = kDefaultBudget;
    std::size_t held_ = 0;
    std::uint64_t now_ = 1;
    Stalls stalls_;
    double frame_stall_ms_ = 0;
    bool preparing_ = false;  // the batch under way paints frames ahead, none on display
    bool painted_ = false;   // pictures were painted since the heaps were last trimmed
    bool painting_ = false;  // ... and in the frame just drawn
    std::vector<int> finished_jobs_;
    std::vector<ArtRaster> finished_rasters_;
    // Declared last so that the batches, and their threads, end before the jobs they read.
    std::shared_ptr<Batch> batch_;
    std::vector<std::shared_ptr<Batch>> retiring_;
};
