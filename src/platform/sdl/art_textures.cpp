#include "platform/sdl/art_textures.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <thread>

#include <cairo.h>
#include <librsvg/rsvg.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// A window settles for this many frames after a resize before its art is painted anew.
constexpr int kSettleFrames = 15;
// Scales closer than this (relative) keep the textures they have.
constexpr double kScaleTolerance = 0.01;
// More workers than this only raise the memory peak: the slowest frames bound the time.
constexpr int kMaxWorkers = 2;
// Full-screen pictures and boards: librsvg's filters need several screen-sized buffers
// for each, so only one is painted at once to keep the memory peak down. In the
// background only pictures painted ahead for the next screen are this large, and nothing
// waits for them: two side by side raised the window's peak by 7 MiB for a moment.
constexpr long kLargeArea = 250'000;
constexpr int kMaxLargeAtOnce = 1;
// Every frame is painted when it is first drawn: a game shows one chip set, one board
// and one background at a time, and most screens are never opened in a session, so
// painting the whole catalogue ahead would hold most of the art's memory for nothing.
// At a new scale the workers paint again, in the background, the frames drawn so far,
// except those this large (the board looks, the background pictures, the logos and the
// big panels): librsvg's filters make them costly to paint, and they wait until they are
// drawn again (20 to 40 ms once).
constexpr long kPaintedWhenDrawn = 120'000;

bool painted_when_drawn(const Sprite& s) { return long{s.w} * s.h >= kPaintedWhenDrawn; }

// Rasters, textures and librsvg's filter buffers are large and short-lived. glibc raises
// its mmap threshold each time such a buffer is freed, after which they come from the heap
// instead, where a few resizes fragment it and the memory never goes back. A fixed
// threshold sends every buffer of 256 KB or more back to the system when it is freed.
// The art's threads (the workers, librsvg's own) share two heaps rather than one each,
// where the memory each freed would sit idle for that thread alone.
void keep_large_buffers_out_of_the_heap() {
#ifdef __GLIBC__
    static const bool done = [] { return mallopt(M_MMAP_THRESHOLD, 256 * 1024) == 1 && mallopt(M_ARENA_MAX, 2) == 1; }();
    (void)done;
#endif
}

// librsvg paints its filters on a pool of its own, a thread for every core (15 threads
// here, each with a stack and a heap of its own) unless told otherwise. The art's
// workers already paint frames side by side, so one thread serves it. A setting the
// player made is kept.
void keep_librsvg_to_one_thread() { setenv("RAYON_NUM_THREADS", "1", 0); }

// Hands back what the heaps hold free, once a scale's old pictures are gone.
void return_free_memory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

int scaled(int units, double scale) {
    return std::max(1, static_cast<int>(std::ceil(units * scale - 1e-6)));
}

}  // namespace

ArtRaster rasterise(const SpriteCatalogue& catalogue, const Sprite& sprite, int frame, double scale) {
    ArtRaster out;
    out.w = scaled(sprite.w, scale);
    out.h = scaled(sprite.h, scale);
    out.pixels.assign(static_cast<std::size_t>(out.w) * out.h, 0);

    std::string doc;
    try {
        doc = catalogue.svg(sprite, frame);
    } catch (const std::exception& e) {
        out.error = e.what();
        return out;
    }
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(doc.data()), doc.size(), &error);
    if (!handle) {
        out.error = error ? error->message : "unreadable SVG";
        if (error) g_error_free(error);
        return out;
    }
    // Cairo paints straight into the raster's pixels (ARGB32 rows are exactly w * 4 bytes).
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.pixels.data()),
                                                                   CAIRO_FORMAT_ARGB32, out.w, out.h, out.w * 4);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, sprite.w * scale, sprite.h * scale};
    if (!rsvg_handle_render_document(handle, cr, &viewport, &error)) {
        out.error = error ? error->message : "SVG could not be painted";
        if (error) g_error_free(error);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    g_object_unref(handle);

    // Cairo's pixels carry premultiplied alpha; SDL blends straight alpha.
    for (std::uint32_t& p : out.pixels) {
        const std::uint32_t a = p >> 24;
        if (a == 0) {
            p = 0;
        } else if (a < 255) {
            auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
            p = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
        }
    }
    return out;
}

void whiten(ArtRaster& raster) {
    for (std::uint32_t& p : raster.pixels) p = (p & 0xff000000u) ? (p | 0x00ffffffu) : 0;
}

// One scale's worth of rasterising: the frames not yet painted, the workers painting
// those marked `ahead` largest first, and the rasters they finished.
class ArtTextures::Batch {
public:
    Batch(const SpriteCatalogue& catalogue, const std::vector<Job>& jobs, std::vector<bool> ahead, double scale, int workers)
        : catalogue_(catalogue), jobs_(jobs), ahead_(std::move(ahead)), scale_(scale), state_(jobs.size(), State::pending), rasters_(jobs.size()), order_(jobs.size()) {
        // Largest frames first: they take longest, and starting them early ends the
        // whole batch soonest.
        std::iota(order_.begin(), order_.end(), 0);
        std::erase_if(order_, [&](int job) { return when_drawn(job); });
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return area(a) > area(b); });
        running_ = workers;
        for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
    }
    ~Batch() {
        cancel();
        threads_.clear();  // joins
    }

    double scale() const { return scale_; }

    // Stops handing out frames; the workers finish the ones they are painting.
    void cancel() {
        {
            std::lock_guard lock(mutex_);
            cancelled_ = true;
        }
        finished_.notify_all();
    }
    bool workers_done() const { return running_.load() == 0; }

    // The raster of a frame for the caller: painted here if no worker has started it,
    // otherwise the worker's, waited for if need be.
    ArtRaster take(int job) {
        std::unique_lock lock(mutex_);
        if (state_[job] == State::pending || state_[job] == State::taken) {
            state_[job] = State::taken;
            lock.unlock();
            finished_.notify_all();  // a worker waiting for this frame's turn looks again
            return paint(job);
        }
        finished_.wait(lock, [&] { return state_[job] != State::running; });
        state_[job] = State::taken;
        return std::move(rasters_[job]);
    }

    // Moves out every raster finished since the last call; true once every frame painted
    // in the background is taken.
    bool take_finished(std::vector<int>& jobs, std::vector<ArtRaster>& rasters) {
        std::lock_guard lock(mutex_);
        bool all = true;
        for (std::size_t j = 0; j < state_.size(); ++j) {
            if (state_[j] == State::done) {
                state_[j] = State::taken;
                jobs.push_back(static_cast<int>(j));
                rasters.push_back(std::move(rasters_[j]));
            } else if (state_[j] != State::taken && !waits_to_be_drawn(static_cast<int>(j))) {
                all = false;
            }
        }
        return all;
    }

    // Waits until a worker has finished a frame not yet taken, or every frame is taken.
    void wait_for_finished() {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] {
            bool all = true;
            for (std::size_t j = 0; j < state_.size(); ++j) {
                if (state_[j] == State::done) return true;
                all = all && (state_[j] == State::taken || waits_to_be_drawn(static_cast<int>(j)));
            }
            return all;
        });
    }

private:
    enum class State : unsigned char { pending, running, done, taken };

    long area(int job) const { return long{jobs_[job].sprite->w} * jobs_[job].sprite->h; }
    bool when_drawn(int job) const { return !ahead_[job]; }
    bool waits_to_be_drawn(int job) const { return when_drawn(job) && state_[job] == State::pending; }
    bool large(int job) const { return area(job) >= kLargeArea; }
    ArtRaster paint(int job) const { return ::rasterise(catalogue_, *jobs_[job].sprite, jobs_[job].frame, scale_); }

    // The next frame for a worker: the largest one pending, unless enough large ones
    // are being painted already. -1 when none can be taken now.
    int pick() {
        while (next_ < order_.size() && state_[order_[next_]] != State::pending) ++next_;
        for (std::size_t i = next_; i < order_.size(); ++i) {
            const int job = order_[i];
            if (state_[job] != State::pending) continue;
            if (large(job) && large_running_ >= kMaxLargeAtOnce) continue;
            return job;
        }
        return -1;
    }

    void work() {
        for (;;) {
            int job = -1;
            {
                std::unique_lock lock(mutex_);
                finished_.wait(lock, [&] {
                    if (cancelled_) return true;
                    job = pick();
                    return job >= 0 || next_ == order_.size();
                });
                if (job < 0) break;
                state_[job] = State::running;
                if (large(job)) ++large_running_;
            }
            ArtRaster raster = paint(job);
            {
                std::lock_guard lock(mutex_);
                rasters_[job] = std::move(raster);
                state_[job] = State::done;
                if (large(job)) --large_running_;
            }
            finished_.notify_all();
        }
        --running_;
    }

    const SpriteCatalogue& catalogue_;
    const std::vector<Job>& jobs_;
    const std::vector<bool> ahead_;
    const double scale_;
    std::mutex mutex_;
    std::condition_variable finished_;
    std::vector<State> state_;
    std::vector<ArtRaster> rasters_;
    std::vector<int> order_;
    std::size_t next_ = 0;
    int large_running_ = 0;
    bool cancelled_ = false;
    std::atomic<int> running_{0};
    std::vector<std::jthread> threads_;  // last: joined before the rest goes
};

ArtTextures::ArtTextures(SDL_Renderer* renderer, SpriteCatalogue catalogue, Log& log, int workers)
    : renderer_(renderer), catalogue_(std::move(catalogue)), log_(log), workers_(std::max(0, workers)) {
    keep_large_buffers_out_of_the_heap();
    keep_librsvg_to_one_thread();
    const auto sprites = catalogue_.sprites;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const Sprite& s = sprites[i];
        sprite_index_.emplace(s.name, static_cast<int>(i));
        first_job_.push_back(static_cast<int>(jobs_.size()));
        for (int f = 0; f < s.frames; ++f) jobs_.push_back({&s, f});
    }
    slots_.resize(jobs_.size());
}

ArtTextures::~ArtTextures() {
    retiring_.clear();
    batch_.reset();
    for (Slot& s : slots_) {
        if (s.texture) SDL_DestroyTexture(s.texture);
        if (s.white) SDL_DestroyTexture(s.white);
    }
}

int ArtTextures::default_workers() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, kMaxWorkers);
}

void ArtTextures::rasterise(double scale) {
    scale_ = capped(scale);
    wanted_ = scale_;
    settling_ = 0;
    start_batch(false);
}

void ArtTextures::start_batch(bool everything) {
    std::vector<bool> ahead(jobs_.size());
    for (std::size_t job = 0; job < jobs_.size(); ++job) {
        const Slot& s = slots_[job];
        ahead[job] = (everything || s.texture) && s.scale != scale_ && !painted_when_drawn(*jobs_[job].sprite);
    }
    start_batch(std::move(ahead));
    preparing_ = false;
}

void ArtTextures::start_batch(std::vector<bool> ahead) {
    if (batch_) {
        batch_->cancel();
        retiring_.push_back(std::move(batch_));
    }
    complete_ = false;
    batch_ = std::make_shared<Batch>(catalogue_, jobs_, std::move(ahead), scale_, workers_);
}

bool ArtTextures::prepare(const std::vector<std::pair<std::string, int>>& frames) {
    if (!complete_ || settling_ > 0) return false;
    if (workers_ == 0) return true;
    // The room: what the budget has left; nothing is released to make more.
    std::size_t room = budget_ == 0 ? SIZE_MAX : budget_ - std::min(budget_, held_);
    // The largest first: they stall a first draw the longest.
    std::vector<int> candidates;
    for (const auto& [name, frame] : frames) {
        const auto it = sprite_index_.find(name);
        if (it == sprite_index_.end()) continue;
        const Sprite& sprite = catalogue_.sprites[it->second];
        const int job = first_job_[it->second] + ((frame % sprite.frames) + sprite.frames) % sprite.frames;
        const Slot& s = slots_[job];
        if (!(s.texture && s.scale == scale_) && std::find(candidates.begin(), candidates.end(), job) == candidates.end())
            candidates.push_back(job);
    }
    const auto bytes = [&](int job) {
        const Sprite& sprite = *jobs_[job].sprite;
        return std::size_t(scaled(sprite.w, scale_)) * scaled(sprite.h, scale_) * 4;
    };
    std::stable_sort(candidates.begin(), candidates.end(), [&](int a, int b) { return bytes(a) > bytes(b); });
    std::vector<bool> ahead(jobs_.size());
    bool any = false;
    for (int job : candidates) {
        if (bytes(job) > room) continue;
        ahead[job] = true;
        room -= bytes(job);
        any = true;
    }
    if (!any) return true;
    start_batch(std::move(ahead));
    preparing_ = true;
    return true;
}

void ArtTextures::follow(double scale) {
    scale = capped(scale);
    if (!batch_ || std::abs(scale - scale_) <= kScaleTolerance * scale_) {
        settling_ = 0;
        return;
    }
    if (std::abs(scale - wanted_) > kScaleTolerance * scale) settling_ = 0;
    wanted_ = scale;
    if (++settling_ >= kSettleFrames) rasterise(scale);
}

SDL_Texture* ArtTextures::make_texture(const ArtRaster& raster) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, raster.w, raster.h);
    if (!t) {
        log_.write(std::string("art: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, raster.pixels.data(), raster.w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

void ArtTextures::note(const Sprite& sprite, int frame, const ArtRaster& raster) {
    if (!raster.error.empty())
        log_.write("art: " + std::string(sprite.name) + " frame " + std::to_string(frame) + ": " + raster.error);
}

void ArtTextures::install(int job, const ArtRaster& raster, double scale) {
    note(*jobs_[job].sprite, jobs_[job].frame, raster);
    SDL_Texture* t = make_texture(raster);
    if (!t) return;
    painted_ = painting_ = true;
    Slot& s = slots_[job];
    held_ -= s.bytes();
    if (s.texture) SDL_DestroyTexture(s.texture);
    s.texture = t;
    s.scale = scale;
    s.w = raster.w;
    s.h = raster.h;
    held_ += s.bytes();
    keep_within_budget();
}

void ArtTextures::release(Slot& s) {
    held_ -= s.bytes();
    if (s.texture) SDL_DestroyTexture(s.texture);
    if (s.white) SDL_DestroyTexture(s.white);
    s.texture = s.white = nullptr;
    s.scale = s.white_scale = 0;
}

// Over budget, the frames drawn longest ago go first; none drawn in this frame goes.
void ArtTextures::keep_within_budget() {
    if (budget_ == 0 || held_ <= budget_) return;
    bool released = false;
    while (held_ > budget_) {
        Slot* oldest = nullptr;
        for (Slot& s : slots_)
            if ((s.texture || s.white) && s.drawn < now_ && (!oldest || s.drawn < oldest->drawn)) oldest = &s;
        if (!oldest) break;
        release(*oldest);
        released = true;
    }
    if (released) return_free_memory();
}

ArtTextures::Frame ArtTextures::get(std::string_view name, int frame, bool white) {
    auto it = sprite_index_.find(name);
    if (it == sprite_index_.end()) {
        if (std::find(unknown_names_.begin(), unknown_names_.end(), name) == unknown_names_.end()) {
            unknown_names_.emplace_back(name);
            log_.write("art: no picture named " + std::string(name));
        }
        return {};
    }
    const Sprite& sprite = catalogue_.sprites[it->second];
    const int f = ((frame % sprite.frames) + sprite.frames) % sprite.frames;
    const int job = first_job_[it->second] + f;
    Slot& s = slots_[job];
    s.drawn = now_;
    if (!batch_) rasterise(scale_);
    if (!s.texture || (painted_when_drawn(sprite) && s.scale != batch_->scale()))
    {
        const auto start = std::chrono::steady_clock::now();
        install(job, batch_->take(job), batch_->scale());
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        stalls_.total_ms += ms;
        frame_stall_ms_ += ms;
        stalls_.longest_frame_ms = std::max(stalls_.longest_frame_ms, frame_stall_ms_);
    }
    if (white) {
        if (!s.white || s.white_scale != scale_) {
            // Silhouettes are few (highlights, headings on dark looks): painted when first asked for.
            ArtRaster raster = ::rasterise(catalogue_, sprite, f, scale_);
            whiten(raster);
            if (SDL_Texture* t = make_texture(raster)) {
                held_ -= s.bytes();
                if (s.white) SDL_DestroyTexture(s.white);
                s.white = t;
                s.white_scale = scale_;
                s.white_w = raster.w;
                s.white_h = raster.h;
                held_ += s.bytes();
                keep_within_budget();
            }
        }
        return {s.white, &sprite, s.white_w, s.white_h, s.white_scale};
    }
    return {s.texture, &sprite, s.w, s.h, s.scale};
}

void ArtTextures::upload_ready() {
    ++now_;
    frame_stall_ms_ = 0;
    // A burst of painting is over (a new screen's pictures, a scale's): what its buffers
    // left free in the heaps goes back to the system.
    if (painted_ && !painting_) return_free_memory(), painted_ = false;
    painting_ = false;
    std::erase_if(retiring_, [](const std::shared_ptr<Batch>& b) { return b->workers_done(); });
    if (!batch_ || complete_) return;
    const bool all = batch_->take_finished(finished_jobs_, finished_rasters_);
    for (std::size_t i = 0; i < finished_jobs_.size(); ++i)
        install(finished_jobs_[i], finished_rasters_[i], batch_->scale());
    finished_jobs_.clear();
    finished_rasters_.clear();
    complete_ = all;
    if (complete_) release_old_scales();
}

// Every frame has its texture of the current scale: the white silhouettes of earlier
// scales go too (they are painted again when next asked for), with the memory behind them.
void ArtTextures::release_old_scales() {
    for (Slot& s : slots_)
        if (s.white && s.white_scale != scale_) {
            held_ -= s.bytes();
            SDL_DestroyTexture(s.white);
            s.white = nullptr;
            s.white_scale = 0;
            held_ += s.bytes();
        }
    return_free_memory();
}

void ArtTextures::finish() {
    if (!batch_) rasterise(scale_);
    if (workers_ == 0) {
        for (std::size_t job = 0; job < slots_.size(); ++job)
            if (slots_[job].scale != batch_->scale())
                install(static_cast<int>(job), batch_->take(static_cast<int>(job)), batch_->scale());
        complete_ = true;
        release_old_scales();
        return;
    }
    // As the drawing loop would: the workers paint, and their rasters become textures as
    // they come, so they never pile up in memory. Then the frames painted when drawn.
    start_batch(true);
    for (upload_ready(); !complete_; upload_ready()) batch_->wait_for_finished();
    for (std::size_t job = 0; job < slots_.size(); ++job)
        if (slots_[job].scale != batch_->scale())
            install(static_cast<int>(job), batch_->take(static_cast<int>(job)), batch_->scale());
}
