#include "platform/web/web_page.hpp"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "build_settings.hpp"
#include "platform/changed_region.hpp"
#include "platform/describe_run.hpp"
#include "platform/display_list.hpp"
#include "platform/frame_step.hpp"
#include "platform/input.hpp"
#include "platform/overlay.hpp"
#include "platform/recorders.hpp"
#include "platform/json_text.hpp"
#include "platform/services/house_ads.hpp"
#include "platform/services/online_game_services.hpp"
#include "platform/services/storage_game_services.hpp"
#include "platform/web/fetch_http.hpp"
#include "platform/web/js_bridge.hpp"
#include "platform/web/web_backend.hpp"

namespace {

// Asks for a touch phone held sideways to be turned upright: its chips would be under a
// fingertip's size in the strip that its height leaves them. An overlay over the screen
// as the ads are, taking every touch and key, but the screen runs on under it (a deal
// goes on) and only the timer's clock waits; the view keeps its width. It goes when the
// phone is upright again.
class UprightCard : public Overlay {
public:
    std::string_view kind() const override { return "UprightCard"; }
    bool holds_screen() const override { return false; }
    void draw(Canvas& c, const View& v) const override {
        c.rect({v.x, v.y, v.x + v.w, v.y + v.h}, {0, 0, 0}, 0.75);
        const double mid_x = v.x + v.w / 2, mid_y = v.y + v.h / 2;
        c.rect({mid_x - 290, mid_y - 190, mid_x + 290, mid_y + 190}, {255, 255, 255});
        // Large, for the narrow strip the game has in a phone held sideways.
        c.text("Turn your", mid_x, mid_y - 110, 64, kInk);
        c.text("phone upright", mid_x, mid_y, 64, kInk);
        c.text("to play", mid_x, mid_y + 110, 64, kInk);
    }

private:
    static constexpr Rgb kInk{27, 31, 59};
};

// The page's own game services: the achievements it keeps in its storage. A replay asked
// for (the address's ?replay=) while the page still asks its origin whether it is our
// server waits for the answer, and is then fetched online.
class PageBests : public StorageGameServices {
public:
    using StorageGameServices::StorageGameServices;
    bool finding_server = false;
    std::vector<std::string> replays_asked;
    void fetch_replay(std::string_view id) override { replays_asked.emplace_back(id); }
    FetchedReplay fetched_replay(std::string_view id) const override {
        if (finding_server) return {FetchedReplay::State::fetching, "", ""};
        return GameServices::fetched_replay(id);
    }
};

struct Page;
// Moves the page's requests on once a frame, through the online provider once there is one.
struct PageNetwork : Polled {
    Page& page;
    explicit PageNetwork(Page& p) : page(p) {}
    void poll(Runtime&) override;
};

struct Page {
    explicit Page(WebOptions& o) : canvas(o.sprites, log), audio(std::move(o.sounds)), storage(log), sprites(o.sprites) {}

    Log log;
    WebCanvas canvas;
    WebAudio audio;
    WebStorage storage;
    WebDevice device;
    ServiceRecord record;
    // The local providers that make sense in a browser: the house ads as overlays, the
    // browser's share sheet (or the clipboard), and recorded game services and analytics.
    ScriptedGameServices services{record, &bests, true};
    RecordingAnalytics analytics{record};
    // The achievements earned on this page, kept in its storage. The game services
    // online, where the build names a server or the server that gave the page answers
    // its /healthz as ours; else the page stays offline for the run.
    PageBests bests{storage};
    FetchHttp fetch;
    std::unique_ptr<OnlineGameServices> online;
    PageNetwork network{*this};
    void go_online(const std::string& server) {
        online = std::make_unique<OnlineGameServices>(server, fetch, storage, bests, log);
        services.set_store(online.get());
        for (const std::string& id : bests.replays_asked) online->fetch_replay(id);
        bests.finding_server = false;
    }
    Overlays overlays;
    HouseVideoAds videos{device, overlays};
    HouseInterstitials interstitials{device, overlays};
    WebShareSheet share;
    SpriteCatalogue sprites;
    std::unique_ptr<Runtime> runtime;
    // The game frames the wall clock asks for at each animation frame; the canvas keeps
    // its picture and redraws only what changed, so an untouched board costs the
    // frame's rules alone.
    std::unique_ptr<FrameStep> step;
    StartChoice start;
    bool started = false;
    bool drawn = false;
    std::string dump;
    double canvas_w = 0, canvas_h = 0;
    // The display the current screen was fitted to, and whether the page has kept the
    // game since it was last hidden.
    Vec2 display;
    SafeInsets insets;
    bool kept = false;
    bool typing = false;  // a text field has the focus: the page's text input has it too
    UprightCard* card = nullptr;  // while it is open
    // The pictures the player may need next, handed to the browser a few at a time while
    // the picture stands still; asked for again when the screen changes.
    std::deque<PictureRef> ahead;
    std::string ahead_for;
    int ahead_age = 0;
    int still = 0;  // animation frames since the picture last changed
};

Page* page = nullptr;

// Pictures painted as SVG and handed to the browser ahead of need, a frame of art an
// animation frame (a few while the picture stands still), so that each animation frame
// stays light on a slow phone; the browser rasterises them in its idle time.
constexpr int kArtPerFrame = 1, kArtPerStillFrame = 3;
// How often the pictures ahead are asked for again on the same screen (a look equipped
// in the shop changes them), in animation frames.
constexpr int kAheadEvery = 120;
// Once the picture has stood still this long (in animation frames) with nothing left to
// hand ahead, the page rests from animation frames: the game's frames run a few at a
// time on a timer, within what the frame clock catches up at once, until the picture
// changes or the player touches.
constexpr int kStillBeforeRest = 30;
constexpr int kFramesARest = 3;
static_assert(kFramesARest < FrameClock::kMostFrames);

void show_card(Page& p, bool sideways) {
    if (sideways && !p.card) {
        auto card = std::make_unique<UprightCard>();
        p.card = card.get();
        p.overlays.open(std::move(card));
    } else if (!sideways && p.card) {
        p.card->close();
        p.card = nullptr;
    }
}

// While nothing moves, the pictures of what comes next: the frames of every picture the
// screen has drawn (a chip set's other values, an animation's later frames), then those
// the game names for this screen and the ones it leads to.
void hand_ahead(Page& p, int most) {
    const std::string& kind = p.runtime->screen().kind();
    if (kind != p.ahead_for || ++p.ahead_age >= kAheadEvery) {
        p.ahead_for = kind;
        p.ahead_age = 0;
        p.ahead.clear();
        if (const auto& ahead = p.runtime->game().pictures_ahead) {
            const std::vector<PictureRef> wanted = ahead(*p.runtime);
            p.ahead.assign(wanted.begin(), wanted.end());
        }
    }
    for (std::string_view name : p.canvas.take_first_drawn()) p.ahead.push_front({std::string(name), -1});
    while (most > 0 && !p.ahead.empty()) {
        const int handed = p.canvas.prepare(p.ahead.front().name, p.ahead.front().frame, most);
        if (handed < most) p.ahead.pop_front();  // that picture is all handed over
        most -= handed;
    }
}

void PageNetwork::poll(Runtime&) {
    if (page.online)
        page.online->pump();
    else
        page.fetch.pump();
}

// The server to speak to: the build's setting, or the page's own origin once its
// /healthz has answered as ours (one quiet request; any other answer leaves it offline)
// or its account says it was.
void find_server(Page& p) {
    if (*settings::kWebServer) {
        p.go_online(settings::kWebServer);
        return;
    }
    char* origin = sw_page_origin();
    const std::string base = origin ? origin : "";
    free(origin);
    if (!base.starts_with("http://") && !base.starts_with("https://")) return;
    // A page that signed up with its origin before speaks to it at once: the first game
    // of the visit is then dealt from a ticket it holds, offline or not.
    if (p.storage.read_text(kAccountFile)) {
        p.go_online(base);
        return;
    }
    HttpCall probe;
    probe.url = base + "/healthz";
    p.bests.finding_server = true;
    p.fetch.send(std::move(probe), [&p, base](HttpAnswer a) {
        p.bests.finding_server = false;
        std::string why;
        const std::optional<nlohmann::json> j = a.status == 200 ? parse_json(a.body, why) : std::nullopt;
        if (j && j->is_object() && j->contains("status") && (*j)["status"] == "ok") p.go_online(base);
    });
}

void loop() {
    Page& p = *page;
    // The display first: the first screen is fitted to it as it opens.
    const PageReading reading = PageReading::read();
    p.device.take(reading);
    if (!p.started) {
        p.started = true;
        open_start(*p.runtime, p.start);
    }
    show_card(p, reading.sideways != 0);
    // A phone turned, a window resized: the screen is fitted again before the frame.
    const Vec2 display = p.device.display_size();
    const SafeInsets insets = p.device.safe_insets();
    if (display.x != p.display.x || display.y != p.display.y || insets.top != p.insets.top ||
        insets.bottom != p.insets.bottom) {
        if (p.display.x > 0) p.runtime->display_changed();
        p.display = display;
        p.insets = insets;
    }
    // Drawn whole whatever the picture: a canvas of a new size, or pictures that a
    // drawing lacked have arrived.
    p.canvas.set_output(reading.canvas_w, reading.canvas_h);
    if (reading.canvas_w != p.canvas_w || reading.canvas_h != p.canvas_h || reading.landed != 0) {
        p.canvas_w = reading.canvas_w;
        p.canvas_h = reading.canvas_h;
        p.step->shown().invalidate();
    }
    bool drew = false;
    p.step->step(emscripten_get_now(), [&](const PresentedFrames& shown) {
        drew = true;
        replay(shown.presented(), changed_region(shown, p.sprites), p.sprites, p.canvas);
    });
    p.canvas.flush();
    if (p.overlays.takes_text() != p.typing) sw_text_input(p.typing = !p.typing);
    // The loading indicator stays until a frame shows every picture it draws; then the
    // pictures of what comes next follow while the picture stands still.
    if (!p.drawn && p.canvas.complete()) {
        p.drawn = true;
        sw_first_frame();
    }
    if (p.drawn) hand_ahead(p, drew ? kArtPerFrame : kArtPerStillFrame);
    if (drew) {
        if (p.still >= kStillBeforeRest) sw_rest(0);
        p.still = 0;
    } else if (++p.still >= kStillBeforeRest && p.drawn && p.ahead.empty()) {
        sw_rest(kFramesARest * 1000.0 / settings::kFrameRate);
    }
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void sw_pointer(int kind, double x, double y) {
    if (!page || !page->started) return;
    const Vec2 at = page->canvas.port().to_design({x, y});
    std::deque<InputEvent>& inputs = page->step->inputs;
    if (kind == 0) inputs.push_back(TouchBegan{at});
    if (kind == 1) inputs.push_back(TouchMoved{at});
    if (kind == 2) inputs.push_back(TouchEnded{at});
}

EMSCRIPTEN_KEEPALIVE void sw_key(const char* name) {
    if (!page || !page->started) return;
    if (is_game_key(name)) page->step->inputs.push_back(KeyPressed{name});
}

EMSCRIPTEN_KEEPALIVE void sw_text(const char* text) {
    if (page && page->started) page->step->inputs.push_back(TextTyped{text});
}

EMSCRIPTEN_KEEPALIVE void sw_pad(const char* button) {
    if (!page || !page->started) return;
    if (const std::string_view key = pad_key(button); !key.empty())
        page->step->inputs.push_back(KeyPressed{std::string(key)});
}

// The page is hidden (another app, a locked phone) or going away: the game is kept as
// the desktop keeps it on quit, once until the page shows again.
EMSCRIPTEN_KEEPALIVE void sw_hidden() {
    if (!page || !page->started || page->kept) return;
    page->kept = true;
    if (page->runtime->game().quit) page->runtime->game().quit(*page->runtime);
}

EMSCRIPTEN_KEEPALIVE void sw_shown() {
    if (page) page->kept = false;
}

// For the browser tests: the picture on display drawn again whole, as after a resize,
// so that a test can compare it with what the partial redraws left on the canvas.
EMSCRIPTEN_KEEPALIVE void sw_redraw_whole() {
    if (!page || !page->started) return;
    replay(page->step->shown().presented(), page->canvas);
    page->canvas.flush();
}

EMSCRIPTEN_KEEPALIVE void sw_audio_started() {
    if (page) page->audio.started();
}

// The runner's dump of the running game; sounds, log lines and service calls since
// the previous dump.
EMSCRIPTEN_KEEPALIVE const char* sw_dump() {
    if (!page) return "{}";
    nlohmann::json j = describe_run(*page->runtime);
    j["sounds"] = page->audio.take();
    j["log"] = page->log.take();
    j["services"] = page->record.take();
    j["overlays"] = page->overlays.describe();
    j["copied_notice"] = page->share.notice_showing();
    if (page->online)
        j["online"] = {{"player", page->online->player_id()}, {"reachable", page->online->reachable()},
                       {"queued", page->online->queued()}};
    page->dump = j.dump(2);
    return page->dump.c_str();
}

}  // extern "C"

int run_web(Game game, WebOptions options) {
    if (!can_start(game, options.start)) {
        emscripten_log(EM_LOG_ERROR, "stackwell: no screen named %s", options.start.screen.c_str());
        return 2;
    }
    page = new Page(options);  // lives as long as the page
    page->log.echo = true;
    page->start = std::move(options.start);
    page->runtime = std::make_unique<Runtime>(
        Platform{page->audio, &page->storage, page->device, page->services, page->analytics, page->log,
                 &page->interstitials, &page->share, &page->videos, nullptr, nullptr, &page->overlays,
                 {&page->network, &page->videos, &page->interstitials}},
        std::move(game), options.seed);
    Page& p = *page;
    find_server(p);
    p.step = std::make_unique<FrameStep>(*p.runtime, settings::kFrameRate);
    p.step->over = [&p](Canvas& c, const View& v) { p.share.draw_notice(c, v); };
    emscripten_set_main_loop(loop, 0, false);
    return 0;
}
