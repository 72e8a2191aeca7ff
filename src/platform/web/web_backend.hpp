// The browser backend's parts: the 2D canvas, the art as browser images, WebAudio,
// localStorage and the device, each over the page's functions in library.js.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio.hpp"
#include "platform/canvas.hpp"
#include "platform/device.hpp"
#include "platform/services/clipboard_share.hpp"
#include "platform/share_sheet.hpp"
#include "platform/log.hpp"
#include "platform/port_map.hpp"
#include "platform/recorders.hpp"
#include "platform/sprites.hpp"
#include "platform/storage.hpp"

// What the page reads of the browser once an animation frame (sw_read_page).
struct PageReading {
    double canvas_w = 0, canvas_h = 0;    // the canvas's backing store, in pixels
    double display_w = 0, display_h = 0;  // the window, in CSS pixels
    double inset_top = 0, inset_bottom = 0;
    double sideways = 0;  // a touch phone held sideways, too low for the game's chips
    double landed = 0;    // a picture drawn without its raster has one now
    static PageReading read();
};

// Draws on the page's canvas through the same view-and-port arithmetic as the desktop.
// A frame's drawings are recorded as numbers and handed to the page in one call
// (`flush`). Each frame of the catalogue is painted as SVG and handed to the browser
// when something first draws it or asks for it ahead (`prepare`); the page rasterises it
// at the current output scale in its idle time, and a frame drawn before its raster is
// ready is left out (or drawn from its raster at the old scale) until it is.
class WebCanvas : public Canvas {
public:
    // The recorded drawings, each an opcode and its numbers.
    enum class Op { Begin = 1, Within, End, Rect, Gradient, Text, Sprite };

    WebCanvas(SpriteCatalogue sprites, Log& log);

    // The canvas's size this animation frame, before anything is drawn.
    void set_output(double width, double height) { out_w_ = width; out_h_ = height; }
    // Hands the page what was drawn since the last flush, in one call.
    void flush();
    // Whether the picture on the canvas has every picture it draws: the browser rasterises
    // the art in its idle time, and a picture not ready yet is left out until it is.
    bool complete() const { return complete_; }
    // Hands the browser up to `most` frames of `name` (every one when `frame` is
    // negative) that it lacks, to have them ready before anything draws them; returns
    // how many it handed.
    int prepare(std::string_view name, int frame, int most);
    // The names of the pictures drawn for the first time since the last call.
    std::vector<std::string_view> take_first_drawn() { return std::exchange(first_drawn_, {}); }

    void begin(const View& view, Rgb background, Rgb window) override;
    // The canvas keeps its picture: only `region` is laid again and drawn, clipped.
    void begin_within(const View& view, Rgb background, Rgb window, const Box& region) override;
    void sprite(std::string_view name, int frame, double x, double y, const SpriteDraw& how = {}) override;
    void rect(const Box& box, Rgb colour, double alpha = 1) override;
    void gradient(const Box& box, Rgb top, Rgb bottom, double alpha = 1) override;
    void text(std::string_view text, double x, double y, double size, Rgb colour, double alpha = 1,
              Align align = Align::Centre) override;
    void end() override;

    const PortMap& port() const { return port_; }

private:
    SpriteCatalogue sprites_;
    Log& log_;
    void hand(int job, bool urgent);
    void put(Op op, std::initializer_list<double> numbers);
    struct Named {
        const Sprite* sprite;
        int first_job;
    };
    std::unordered_map<std::string_view, Named> by_name_;
    struct Job {
        const Sprite* sprite;
        int frame;
        bool handed = false;
    };
    std::vector<Job> jobs_;
    std::vector<std::string> unknown_names_;
    std::vector<std::string_view> first_drawn_;
    void fit(const View& view);
    PortMap port_;
    double out_w_ = 0, out_h_ = 0;
    double scale_ = 0;
    bool clipped_out_ = false;  // the region lies off the canvas: nothing is drawn
    bool whole_ = false;        // the drawings since the last flush hold a whole frame
    bool complete_ = false;
    std::vector<double> commands_;
    std::string texts_;
};

// WebAudio: the game's clips, synthesised and mixed by the game's own mixer in an
// AudioWorklet (platform/web/mix), played by their place in the catalogue. Browsers start
// sound only after a touch; until then plays are silent. Every play is recorded for the
// page's dump, as the runner's audio records them.
class WebAudio : public Audio {
public:
    explicit WebAudio(SoundCatalogue sounds) : sounds_(std::move(sounds)) {}
    void started();
    void play(std::string_view role) override;
    void set_master_volume(double volume) override;
    double master_volume() const override { return recorded_.master_volume(); }
    nlohmann::json take() { return recorded_.take(); }

private:
    SoundCatalogue sounds_;
    RecordingAudio recorded_;
    bool started_ = false;
};

// One localStorage key per save file ("stackwell/NAME"). localStorage replaces a value
// whole or refuses it, so a write is atomic as the storage contract asks.
class WebStorage : public Storage {
public:
    explicit WebStorage(Log& log) : log_(log) {}
    IniDoc read(const std::string& name) override;
    bool write(const std::string& name, const IniDoc& doc) override;
    bool back_up(const std::string& name) override;
    std::optional<std::string> read_text(const std::string& name) override;
    bool write_text(const std::string& name, std::string_view bytes) override;

protected:
    std::string_view failure_notice() const override;

private:
    bool put(const std::string& name, const std::string& value);
    Log& log_;
};

// The browser's share sheet where it has one, else the clipboard. Either answers later:
// the sheet once the player has shared or closed it, the clipboard once the text is on
// it. Only a copy says "Copied to clipboard"; a closed sheet says nothing. The shared
// text links to the page itself.
class WebShareSheet : public ShareSheet {
public:
    // The browser's sheet does not say which app the player chose.
    static constexpr int kSheetChannel = 101;

    void share(std::string_view text) override;
    void set_popover(int, int, int, int) override {}
    bool finished() const override;
    bool completed() const override;
    int channel() const override;
    std::string channel_name(int channel) const override;
    std::optional<std::string> own_link() const override;

    // Shows "Copied to clipboard" once a copy has landed, near the foot of `view`. Call
    // once after every frame.
    void draw_notice(Canvas& canvas, const View& view);
    bool notice_showing() const { return notice_.showing(); }

private:
    int way_ = 0;  // 0 none yet or no way at all, 1 the sheet, 2 the clipboard
    bool noticed_ = false;
    CopiedNotice notice_;
};

class WebDevice : public Device {
public:
    // The display as the page read it this animation frame.
    void take(const PageReading& page) { page_ = page; }
    // The page is portrait: a wider browser window is letterboxed to 3:4 at most. A touch
    // phone held sideways keeps the size it has upright, so the view keeps its width
    // under the card that asks to turn it back.
    Vec2 display_size() const override;
    SafeInsets safe_insets() const override;
    void vibrate(int ms) override;
    bool reduced_motion() const override;
    void announce(std::string_view text) override;
    void set_window_size(Vec2) override {}
    std::string os() const override { return "web"; }
    bool network_available() const override;
    void open_url(std::string_view url) override;
    void show_message(std::string_view text) override;

private:
    PageReading page_;
};
