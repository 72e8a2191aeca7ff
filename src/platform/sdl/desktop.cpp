#include "platform/sdl/desktop.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "build_settings.hpp"
#include "platform/file_storage.hpp"
#include "platform/sdl/art_textures.hpp"
#include "platform/sdl/input_mapper.hpp"
#include "platform/sdl/offscreen.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_canvas.hpp"
#include "platform/sdl/sdl_device.hpp"
#include "platform/sdl/text_cache.hpp"
#include "platform/services/clipboard_share.hpp"
#include "platform/services/curl_http.hpp"
#include "platform/services/house_ads.hpp"
#include "platform/services/json_lines_analytics.hpp"
#include "platform/services/json_notifications.hpp"
#include "platform/services/local_game_services.hpp"

namespace {

// Every portrait screen's view spans the design space's full height, so the art is
// first painted for that height on the window.
constexpr double kDesignHeight = 1136;
// A window on a display that reports no usable area.
constexpr SDL_Rect kFallbackDisplay{0, 0, 1280, 1024};

int cannot_open_window() {
    std::fprintf(stderr, "stackwell: cannot open a window: %s; try --headless\n", SDL_GetError());
    return 1;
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

SDL_Renderer* make_renderer(SDL_Window* window) {
    // Vsync paces the loop only when the display runs at the game's own rate; otherwise
    // the loop sleeps to its next frame time.
    SDL_DisplayMode mode{};
    const bool vsync = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 &&
                       mode.refresh_rate == settings::kFrameRate;
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0)))
        return r;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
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
    return std::max(mode.w, mode.h) * density / kDesignHeight;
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

double elapsed_ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int run_desktop(Game game, const DesktopOptions& options) {
    const auto launched = std::chrono::steady_clock::now();
    if (!can_start(game, options.start)) {
        std::fprintf(stderr, "stackwell: no screen named %s (try --help)\n", options.start.screen.c_str());
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return cannot_open_window();
    SdlSession session;
    // Game controllers are welcome but not needed: without the subsystem none is opened.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

    SDL_Rect usable = kFallbackDisplay;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) usable = kFallbackDisplay;
    const SDL_Point size = SdlDevice::portrait_size(usable);
    std::unique_ptr<SDL_Window, WindowCloser> window(SDL_CreateWindow(
        "Stackwell", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) return cannot_open_window();
    std::unique_ptr<SDL_Renderer, RendererCloser> renderer(make_renderer(window.get()));
    if (!renderer) return cannot_open_window();

    Log log;
    log.echo = true;
    // The art starts painting in the background at once, while the game gets ready.
    ArtTextures art(renderer.get(), options.sprites, log, ArtTextures::default_workers());
    art.set_scale_cap(display_scale_cap(window.get(), renderer.get()));
    art.rasterise(SdlCanvas::output_size(renderer.get()).y / kDesignHeight);
    TextCache texts(renderer.get(), log);
    SdlCanvas canvas(renderer.get(), art, texts);

    FileStorage storage(options.data_dir, log);
    SdlAudio audio(options.sounds, log);
    SdlDevice device(window.get());
    // The local providers of the outside services, each in the data folder.
    const std::filesystem::path data(options.data_dir);
    Overlays overlays;
    HouseVideoAds videos(device, overlays);
    HouseInterstitials interstitials(device, overlays);
    LocalGameServices services(data / kGameServicesFile, options.achievements, &overlays, log, options.leaderboards);
    JsonLinesAnalytics analytics(data / kAnalyticsFile, log);
    JsonFileNotifications notifications(data / kNotificationsFile, log);
    if (options.push) notifications.deliver(*options.push);
    CurlHttp http(log);
    ClipboardShareSheet share([](std::string_view text) { return SDL_SetClipboardText(std::string(text).c_str()) == 0; },
                              log);
    Runtime rt(Platform{audio, &storage, device, services, analytics, log, &interstitials, &share, &videos, &notifications, &http,
                        &overlays, {&services, &notifications, &videos, &interstitials, &http}},
               std::move(game), options.seed);
    open_start(rt, options.start);
    // A window opened on a screen directly has skipped the sign-in of start-up; without it
    // no achievement or score of the session would be kept.
    if (!options.start.screen.empty()) services.sign_in();

    InputMapper mapper;
    FullscreenToggle fullscreen;
    std::vector<InputEvent> inputs;
    const Uint64 ticks_per_second = SDL_GetPerformanceFrequency();
    const Uint64 period = ticks_per_second / settings::kFrameRate;
    Uint64 next_frame = SDL_GetPerformanceCounter();
    // A phone suspends a game it no longer shows: no frames run while the window is
    // minimised or has lost the focus, so a timer game never runs down behind another window.
    bool running = true, minimised = false, unfocused = false, first = true;
    int frames = 0, drawn = 0;
    // Frames run at the game's rate, since its rules count them, but one is drawn only
    // when its picture differs from the one on the display, or the window lost it.
    PresentedFrames shown;

    // The player quits: the window closed (SDL turns SIGTERM and SIGINT into the same
    // event), or a phone sends the app to the background. The game's quit hook runs once
    // for each, before the run ends or the app goes away.
    bool quit_done = false;
    auto quit = [&] {
        if (!quit_done && rt.game().quit) rt.game().quit(rt);
        quit_done = true;
    };
    auto handle = [&](const SDL_Event& e) {
        if (e.type == SDL_QUIT) running = false;
        if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_TERMINATING) quit();
        if (e.type == SDL_APP_DIDENTERFOREGROUND) quit_done = false;
        if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) shown.invalidate();
        if (e.type == SDL_WINDOWEVENT) {
            const auto what = e.window.event;
            if (what == SDL_WINDOWEVENT_MINIMIZED || what == SDL_WINDOWEVENT_HIDDEN) minimised = true;
            if (what == SDL_WINDOWEVENT_DISPLAY_CHANGED) art.set_scale_cap(display_scale_cap(window.get(), renderer.get()));
            if (what == SDL_WINDOWEVENT_SIZE_CHANGED) rt.display_changed();  // the screen refits at once
            if (what == SDL_WINDOWEVENT_FOCUS_LOST) unfocused = true;
            if (what == SDL_WINDOWEVENT_FOCUS_GAINED) {
                if (unfocused) next_frame = SDL_GetPerformanceCounter();
                unfocused = false;
            }
            if (what == SDL_WINDOWEVENT_RESTORED || what == SDL_WINDOWEVENT_SHOWN || what == SDL_WINDOWEVENT_EXPOSED ||
                what == SDL_WINDOWEVENT_MAXIMIZED) {
                if (minimised) next_frame = SDL_GetPerformanceCounter();
                minimised = false;
            }
            if (what == SDL_WINDOWEVENT_EXPOSED || what == SDL_WINDOWEVENT_SIZE_CHANGED || what == SDL_WINDOWEVENT_SHOWN ||
                what == SDL_WINDOWEVENT_RESTORED || what == SDL_WINDOWEVENT_MAXIMIZED)
                shown.invalidate();  // the window lost its picture or changed its size: draw it again
            return;
        }
        switch (InputMapper::window_command(e)) {
            case InputMapper::WindowCommand::toggle_fullscreen:
                fullscreen.toggle(window.get());
                return;
            case InputMapper::WindowCommand::quit: {  // the same way out as closing the window
                SDL_Event close{};
                close.type = SDL_QUIT;
                SDL_PushEvent(&close);
                return;
            }
            case InputMapper::WindowCommand::none: break;
        }
        const SDL_Point out = SdlCanvas::output_size(renderer.get());
        int window_w = 0, window_h = 0;
        SDL_GetWindowSize(window.get(), &window_w, &window_h);
        const double ratio = window_w > 0 ? static_cast<double>(out.x) / window_w : 1.0;
        mapper.translate(e, PortMap::fit(rt.screen().view, out.x, out.y), ratio, inputs);
    };

    while (running) {
        SDL_Event e;
        if (minimised || unfocused) {
            // Suspended: wait for the next event, and show the last picture again if
            // the window lost it meanwhile.
            if (SDL_WaitEvent(&e)) handle(e);
            if (!minimised && frames > 0 && shown.take_lost()) {
                replay(shown.presented(), canvas);
                SDL_RenderPresent(renderer.get());
            }
            continue;
        }
        while (SDL_PollEvent(&e)) handle(e);
        if (!running) break;
        for (InputEvent& i : inputs) rt.input(std::move(i));
        inputs.clear();

        rt.frame(shown.next());
        share.draw_notice(shown.next(), rt.screen().safe_view());  // over the game, in the same picture
        if (shown.changed() || art.busy()) {
            replay(shown.presented(), canvas);
            SDL_RenderPresent(renderer.get());
            ++drawn;
        }
        ++frames;
        if (first) {
            first = false;
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(renderer.get(), &info);
            const SDL_Point out = SdlCanvas::output_size(renderer.get());
            log.write("desktop: first frame after " + std::to_string(static_cast<int>(elapsed_ms(launched))) + " ms (" +
                      (info.name ? info.name : "?") + " renderer, " + std::to_string(out.x) + "x" +
                      std::to_string(out.y) + " pixels)");
            audio.open();
            set_window_icon(window.get(), options.sprites);
        }
        if (options.frames > 0 && frames >= options.frames) break;

        next_frame += period;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now > next_frame + 2 * period) {
            next_frame = now;  // far behind (a stall, a debugger): start counting afresh
        } else if (next_frame > now) {
            SDL_Delay(static_cast<Uint32>((next_frame - now) * 1000 / ticks_per_second));
        }
    }
    if (!running) quit();
    log.write("desktop: " + std::to_string(frames) + " frames run, " + std::to_string(drawn) + " drawn");
    return 0;
}

HeadlessRunner::ShotWriter software_shot_writer(SpriteCatalogue sprites) {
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
