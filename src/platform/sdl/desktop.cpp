#include "platform/sdl/desktop.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "build_settings.hpp"
#include "platform/changed_region.hpp"
#include "platform/file_storage.hpp"
#include "platform/frame_step.hpp"
#include "platform/sdl/art_textures.hpp"
#include "platform/sdl/input_mapper.hpp"
#include "platform/sdl/offscreen.hpp"
#include "platform/sdl/retained_picture.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_canvas.hpp"
#include "platform/sdl/sdl_device.hpp"
#include "platform/sdl/text_cache.hpp"
#include "platform/services/clipboard_share.hpp"
#include "platform/services/curl_http.hpp"
#include "platform/services/house_ads.hpp"
#include "platform/services/json_lines_analytics.hpp"
#include "platform/services/online_game_services.hpp"
#include "platform/services/json_notifications.hpp"
#include "platform/services/local_game_services.hpp"

namespace {

// Every portrait screen's view spans the design space's full height, so the art is
// first painted for that height on the window.
// A window on a display that reports no usable area.
constexpr SDL_Rect kFallbackDisplay{0, 0, 1280, 1024};

int cannot_open_window() {
    std::fprintf(stderr, "stackwell: cannot open a window: %s; try --headless\n", SDL_GetError());
    return 1;
}

// With no display, SDL falls back to its offscreen driver, which would play an invisible
// window. A driver asked for by name (a test's "dummy", say) is the asker's choice.
bool fell_back_to_offscreen() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    return (!asked || !*asked) && driver && std::string_view(driver) == "offscreen";
}

struct SdlSession {
    ~SdlSession() { SDL_Quit(); }
};
struct WindowCloser {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererCloser {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// Whether the GL behind `renderer` rasterises on the CPU (Mesa's llvmpipe and softpipe, as
// under Xvfb). Its every present copies the whole window, and its threads spin for each
// frame; SDL's own software renderer draws the game faster and sends only what changed.
bool software_gl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const char* name = get ? reinterpret_cast<const char*>(get(kGlRenderer)) : nullptr;
    return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "Software"));
}

// A Linux machine with no GPU device (a container, Xvfb): its GL could only be software,
// and merely loading it costs tens of megabytes and a thread per core.
bool no_gpu() {
    if (std::strcmp(SDL_GetPlatform(), "Linux") != 0) return false;
    std::error_code ignored;
    return !std::filesystem::exists("/dev/dri", ignored) && !std::filesystem::exists("/dev/nvidiactl", ignored);
}

SDL_Renderer* software_renderer(SDL_Window* window) {
    // The window's surface in plain memory, not a GL texture, so that it keeps the picture
    // and sends only the rectangles asked for.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) return r;
    // A video driver with no surface of its own (Wayland's) lends one through its GL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

SDL_Renderer* make_renderer(SDL_Window* window) {
    // Vsync paces the loop only when the display runs at the game's own rate; otherwise
    // the loop sleeps to its next frame time.
    SDL_DisplayMode mode{};
    const bool vsync = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 &&
                       mode.refresh_rate == settings::kFrameRate;
    const Uint32 accelerated = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool software = (asked && std::strcmp(asked, "software") == 0) || (!asked && no_gpu());
    if (!software) {
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, accelerated)) {
            if (!software_gl(r)) return r;
            SDL_DestroyRenderer(r);
        }
    }
    if (SDL_Renderer* r = software_renderer(window)) return r;
    return SDL_CreateRenderer(window, -1, accelerated);
}

void set_window_icon(SDL_Window* window, const SpriteCatalogue& sprites) {
    const Sprite* icon = sprites.find("spr_icon");
    if (!icon) return;
    ArtRaster raster = rasterise(sprites, *icon, 0, 1);
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(raster.pixels.data(), raster.w, raster.h, 32, raster.w * 4,
                                                            SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetWindowIcon(window, s);
        SDL_FreeSurface(s);
    }
}

// The largest art scale the window's display can show: its long side, in output pixels,
// over the design height. 0 (no cap) when the display does not say.
double display_scale_cap(SDL_Window* window, SDL_Renderer* renderer) {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) != 0 || mode.w <= 0 || mode.h <= 0)
        return 0;
    int window_w = 0, window_h = 0;
    SDL_GetWindowSize(window, &window_w, &window_h);
    const double density = window_w > 0 ? static_cast<double>(SdlCanvas::output_size(renderer).x) / window_w : 1.0;
    return std::max(mode.w, mode.h) * density / kDesignH;
}

double elapsed_ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// F11: the window fills its display, and back. A window manager does this best (SDL's
// desktop fullscreen). Without one (a bare X server, a kiosk) nobody resizes the window,
// yet SDL reports the display's size, so the picture came out cropped and stayed so; the
// window is then made borderless and moved over the display itself, and put back after.
// A window manager shows itself by the frame it puts round the window.
class FullscreenToggle {
public:
    void toggle(SDL_Window* window) {
        if (covering_) {
            SDL_SetWindowBordered(window, SDL_TRUE);
            SDL_SetWindowSize(window, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
            covering_ = false;
            return;
        }
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) {
            SDL_SetWindowFullscreen(window, 0);
            return;
        }
        int top = 0, left = 0, bottom = 0, right = 0;
        const bool managed = SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
                             (top > 0 || left > 0 || bottom > 0 || right > 0);
        SDL_Rect display{};
        if (managed || SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) != 0) {
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
            return;
        }
        SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, display.x, display.y);
        SDL_SetWindowSize(window, display.w, display.h);
        covering_ = true;
    }

private:
    bool covering_ = false;  // borderless over the display, with no window manager
    SDL_Rect windowed_{};
};

double now_ms() {
    return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

// The window and its renderer.
struct Window {
    std::unique_ptr<SDL_Window, WindowCloser> window;
    std::unique_ptr<SDL_Renderer, RendererCloser> renderer;

    // Opens a portrait window on the first display, or says why not (SDL_GetError).
    bool open() {
        SDL_Rect usable = kFallbackDisplay;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) usable = kFallbackDisplay;
        const SDL_Point size = SdlDevice::portrait_size(usable);
        window.reset(SDL_CreateWindow("Stackwell", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (window) renderer.reset(make_renderer(window.get()));
        return window && renderer;
    }
    SDL_Point output() const { return SdlCanvas::output_size(renderer.get()); }
    // Output pixels per window coordinate: 2 on a high-DPI screen.
    double pixel_ratio() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window.get(), &w, &h);
        return w > 0 ? static_cast<double>(output().x) / w : 1.0;
    }
};

// The art, the text and the kept picture over the window's renderer. The art starts
// painting in the background at once, while the game gets ready.
struct Drawing {
    Drawing(Window& w, const SpriteCatalogue& sprites, Log& log)
        : art(w.renderer.get(), sprites, log, ArtTextures::default_workers()),
          texts(w.renderer.get(), log),
          canvas(w.renderer.get(), art, texts),
          picture(w.window.get(), w.renderer.get(), canvas, sprites) {
        art.set_scale_cap(display_scale_cap(w.window.get(), w.renderer.get()));
        art.rasterise(w.output().y / kDesignH);
    }
    ArtTextures art;
    TextCache texts;
    SdlCanvas canvas;
    RetainedPicture picture;
};

// The local providers of the outside services, each in the data folder.
struct Services {
    Services(const DesktopOptions& options, Device& device, Log& log)
        : data(options.data_dir),
          videos(device, overlays),
          interstitials(device, overlays),
          services(data / kGameServicesFile, options.achievements, true, log, options.leaderboards, options.rescore),
          analytics(data / kAnalyticsFile, log),
          notifications(data / kNotificationsFile, log),
          http(log),
          share([](std::string_view text) { return SDL_SetClipboardText(std::string(text).c_str()) == 0; }, log) {
        if (options.push) notifications.deliver(*options.push);
        if (!options.server.empty()) {
            online_storage = std::make_unique<FileStorage>(data, log);
            online = std::make_unique<OnlineGameServices>(options.server, http, *online_storage, services, log);
        }
    }
    Platform platform(Audio& audio, Storage& storage, Device& device, Log& log) {
        GameServices& games = online ? static_cast<GameServices&>(*online) : services;
        Polled* games_polled = online ? static_cast<Polled*>(online.get()) : &services;
        return Platform{audio,          &storage, device,     games, analytics, log,
                        &interstitials, &share,   &videos,    &notifications, &http, &overlays,
                        {games_polled, &notifications, &videos, &interstitials, &http}};
    }
    std::filesystem::path data;
    Overlays overlays;
    HouseVideoAds videos;
    HouseInterstitials interstitials;
    LocalGameServices services;
    JsonLinesAnalytics analytics;
    JsonFileNotifications notifications;
    CurlHttp http;
    ClipboardShareSheet share;
    std::unique_ptr<FileStorage> online_storage;
    std::unique_ptr<OnlineGameServices> online;
};

// With --trace-latency: for each press, the milliseconds from its event's timestamp to
// the present of the frame that took it, or that it showed nothing.
class LatencyTrace {
public:
    LatencyTrace(bool on, Log& log) : on_(on), log_(log) {}
    void pressed(Uint32 event_ms) {
        if (on_) waiting_.push_back(event_ms);
    }
    // After a display frame, with the count of presses the game has taken so far and
    // whether the frame was presented.
    void stepped(std::int64_t taken, bool presented) {
        for (; on_ && !waiting_.empty() && logged_ < taken; ++logged_, waiting_.pop_front())
            log_.write(presented ? "latency: " + std::to_string(SDL_GetTicks() - waiting_.front()) +
                                       " ms from press to present"
                                 : std::string("latency: a press that changed nothing on the screen"));
    }

private:
    bool on_;
    Log& log_;
    std::deque<Uint32> waiting_;
    std::int64_t logged_ = 0;
};

// One run of the game in the window: its events and its frame loop.
class DesktopRun {
public:
    DesktopRun(Window& window, Drawing& drawing, Runtime& rt, ClipboardShareSheet& share, const DesktopOptions& options,
               Log& log)
        : window_(window), drawing_(drawing), rt_(rt), options_(options), log_(log), step_(rt, settings::kFrameRate),
          latency_(options.trace_latency, log) {
        step_.over = [&share](Canvas& c, const View& v) { share.draw_notice(c, v); };
    }

    // Plays until the window closes or the frame count of the options is reached.
    void loop(SdlAudio& audio) {
        const auto launched = std::chrono::steady_clock::now();
        while (running_) {
            if (suspended()) {
                wait_while_suspended();
                continue;
            }
            SDL_Event e;
            while (SDL_PollEvent(&e)) handle(e);
            if (!running_) break;
            follow_text_input();
            if (drawing_.art.busy()) step_.shown().invalidate();  // pictures still arriving: draw it whole
            bool presented = false;
            frames_ += step_.step(now_ms(), [&](const PresentedFrames& shown) {
                drawing_.picture.present(shown.presented(), changed_region(shown, options_.sprites));
                ++drawn_;
                presented = true;
            });
            latency_.stepped(step_.presses(), presented);
            prepare_ahead(presented);
            if (frames_ > 0 && !first_shown_) {
                first_shown_ = true;
                log_.write("desktop: first frame after " + std::to_string(static_cast<int>(elapsed_ms(launched))) +
                           " ms (" + renderer_name() + " renderer, " + std::to_string(window_.output().x) + "x" +
                           std::to_string(window_.output().y) + " pixels)");
                audio.open();
                set_window_icon(window_.window.get(), options_.sprites);
            }
            if (options_.frames > 0 && frames_ >= options_.frames) break;
            // Until the next frame is due; input that comes meanwhile is read (and so
            // stamped) as it comes, and handed to that frame.
            for (double wait = step_.clock().wait(now_ms()); running_ && wait > 0; wait = step_.clock().wait(now_ms()))
                if (SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(wait)))) handle(e);
        }
        if (!running_) quit();
        log_.write("desktop: " + std::to_string(frames_) + " frames run, " + std::to_string(drawn_) + " drawn");
        const ArtTextures::Stalls& stalls = drawing_.art.stalls();
        log_.write("desktop: drawing waited " + std::to_string(std::lround(stalls.total_ms)) +
                   " ms for pictures to be painted, at most " + std::to_string(std::lround(stalls.longest_frame_ms)) +
                   " ms in one frame");
    }

private:
    // Once a screen has been still for a moment, the pictures of the one the player can
    // reach from it are painted in the background, so opening it does not stall on them.
    void prepare_ahead(bool presented) {
        still_ = presented ? 0 : still_ + 1;
        if (still_ < kStillFrames || !options_.pictures_ahead || rt_.screen().kind() == prepared_for_) return;
        if (!drawing_.art.complete() || drawing_.art.busy()) return;  // other painting first
        if (drawing_.art.prepare(options_.pictures_ahead(rt_))) prepared_for_ = rt_.screen().kind();
    }
    static constexpr int kStillFrames = 30;

    // A phone suspends a game it no longer shows: no frames run while the window is
    // minimised or has lost the focus, so a timer game never runs down behind another window.
    bool suspended() const { return minimised_ || unfocused_; }

    // Waits for the next event, and shows the last picture again if the window lost it
    // meanwhile. On waking, the time away is not caught up.
    void wait_while_suspended() {
        SDL_Event e;
        if (SDL_WaitEvent(&e)) handle(e);
        if (!minimised_ && frames_ > 0 && step_.shown().take_lost())
            drawing_.picture.present(step_.shown().presented(), ChangedRegion{});
        if (!suspended()) step_.clock().restart(now_ms());
    }

    // The player quits: the window closed (SDL turns SIGTERM and SIGINT into the same
    // event), or a phone sends the app to the background. The game's quit hook runs once
    // for each, before the run ends or the app goes away.
    void quit() {
        if (!quit_done_ && rt_.game().quit) rt_.game().quit(rt_);
        quit_done_ = true;
    }

    void handle(const SDL_Event& e) {
        if (e.type == SDL_QUIT) running_ = false;
        if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_TERMINATING) quit();
        if (e.type == SDL_APP_DIDENTERFOREGROUND) quit_done_ = false;
        if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) step_.shown().invalidate();
        if (e.type == SDL_WINDOWEVENT) return handle_window(e.window.event);
        switch (InputMapper::window_command(e)) {
            case InputMapper::WindowCommand::toggle_fullscreen:
                fullscreen_.toggle(window_.window.get());
                return;
            case InputMapper::WindowCommand::quit: {  // the same way out as closing the window
                SDL_Event close{};
                close.type = SDL_QUIT;
                SDL_PushEvent(&close);
                return;
            }
            case InputMapper::WindowCommand::none: break;
        }
        const SDL_Point out = window_.output();
        scratch_.clear();
        mapper_.translate(e, PortMap::fit(rt_.screen().view, out.x, out.y), window_.pixel_ratio(), scratch_);
        for (InputEvent& i : scratch_) {
            if (std::holds_alternative<TouchBegan>(i)) latency_.pressed(e.common.timestamp);
            step_.inputs.push_back(std::move(i));
        }
    }

    // SDL's text input (an input method, a phone's keyboard) runs only while a text field
    // has the focus, so that the game's own keys type nothing.
    void follow_text_input() {
        const bool wanted = rt_.overlays() && rt_.overlays()->takes_text();
        if (wanted == (SDL_IsTextInputActive() == SDL_TRUE)) return;
        if (wanted) SDL_StartTextInput();
        else SDL_StopTextInput();
    }

    void handle_window(Uint8 what) {
        if (what == SDL_WINDOWEVENT_MINIMIZED || what == SDL_WINDOWEVENT_HIDDEN) minimised_ = true;
        if (what == SDL_WINDOWEVENT_DISPLAY_CHANGED)
            drawing_.art.set_scale_cap(display_scale_cap(window_.window.get(), window_.renderer.get()));
        if (what == SDL_WINDOWEVENT_SIZE_CHANGED) rt_.display_changed();  // the screen refits at once
        if (what == SDL_WINDOWEVENT_FOCUS_LOST) unfocused_ = true;
        if (what == SDL_WINDOWEVENT_FOCUS_GAINED) unfocused_ = false;
        if (what == SDL_WINDOWEVENT_RESTORED || what == SDL_WINDOWEVENT_SHOWN || what == SDL_WINDOWEVENT_EXPOSED ||
            what == SDL_WINDOWEVENT_MAXIMIZED)
            minimised_ = false;
        if (what == SDL_WINDOWEVENT_EXPOSED || what == SDL_WINDOWEVENT_SIZE_CHANGED || what == SDL_WINDOWEVENT_SHOWN ||
            what == SDL_WINDOWEVENT_RESTORED || what == SDL_WINDOWEVENT_MAXIMIZED)
            step_.shown().invalidate();  // the window lost its picture or changed its size: draw it again
    }

    std::string renderer_name() const {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(window_.renderer.get(), &info);
        return info.name ? info.name : "?";
    }

    Window& window_;
    Drawing& drawing_;
    Runtime& rt_;
    const DesktopOptions& options_;
    Log& log_;
    FrameStep step_;
    InputMapper mapper_;
    FullscreenToggle fullscreen_;
    std::vector<InputEvent> scratch_;
    LatencyTrace latency_;
    bool running_ = true, minimised_ = false, unfocused_ = false, quit_done_ = false, first_shown_ = false;
    int frames_ = 0, drawn_ = 0, still_ = 0;
    std::string prepared_for_;  // the screen whose next one's pictures were asked for
};

}  // namespace

int run_desktop(Game game, const DesktopOptions& options) {
    if (!can_start(game, options.start)) {
        std::fprintf(stderr, "stackwell: no screen named %s (try --help)\n", options.start.screen.c_str());
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return cannot_open_window();
    SdlSession session;
    if (fell_back_to_offscreen()) {
        std::fprintf(stderr, "stackwell: no window can be opened: no display was found; try --headless\n");
        return 1;
    }
    // Game controllers are welcome but not needed: without the subsystem none is opened.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    Window window;
    if (!window.open()) return cannot_open_window();

    Log log;
    log.echo = true;
    Drawing drawing(window, options.sprites, log);
    FileStorage storage(options.data_dir, log);
    SdlAudio audio(options.sounds, log);
    SdlDevice device(window.window.get());
    Services services(options, device, log);
    Runtime rt(services.platform(audio, storage, device, log), std::move(game), options.seed);
    open_start(rt, options.start);
    // A window opened on a screen directly has skipped the sign-in of start-up; without it
    // no achievement or score of the session would be kept.
    if (!options.start.screen.empty()) services.services.sign_in();

    DesktopRun(window, drawing, rt, services.share, options, log).loop(audio);
    return 0;
}

ShotWriter software_shot_writer(SpriteCatalogue sprites) {
    struct Shots {
        SpriteCatalogue sprites;
        Log log;
        std::unique_ptr<OffscreenRenderer> renderer;  // made at the first shot, kept for the rest
    };
    auto shots = std::make_shared<Shots>();
    shots->sprites = std::move(sprites);
    shots->log.echo = true;
    return [shots](const DisplayList& frame, const std::string& path, std::string& error) {
        if (!shots->renderer) shots->renderer = std::make_unique<OffscreenRenderer>(shots->sprites, shots->log);
        if (!shots->renderer->ok()) {
            error = shots->renderer->error();
            return false;
        }
        shots->renderer->draw(frame);
        return shots->renderer->write_png(path, error);
    };
}

std::string default_data_dir() {
    char* path = SDL_GetPrefPath("Stackwell", "stackwell");
    std::string dir = path ? path : "./stackwell-data/";
    SDL_free(path);
    return dir;
}

std::string data_dir_name() {
#ifdef __linux__
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (data && *data) return std::string(data) + "/Stackwell/stackwell/";
    if (home && *home) return std::string(home) + "/.local/share/Stackwell/stackwell/";
#endif
    return "the platform's data folder";
}

void show_error_box(const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Stackwell", text.c_str(), nullptr);
}
