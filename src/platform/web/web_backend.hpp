// The browser backend's parts: the 2D canvas, the art as browser images, WebAudio,
// localStorage and the device, each over the page's functions in library.js.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio.hpp"
#include "platform/mixing.hpp"
#include "platform/canvas.hpp"
#include "platform/device.hpp"
#include "platform/services/clipboard_share.hpp"
#include "platform/share_sheet.hpp"
#include "platform/log.hpp"
#include "platform/port_map.hpp"
#include "platform/recorders.hpp"
#include "platform/sprites.hpp"
#include "platform/storage.hpp"

// Draws on the page's canvas through the same view-and-port arithmetic as the desktop.
// Each frame of the catalogue is painted as SVG and handed to the browser the first time
// it is drawn, and the rest a few a frame once the first picture is up (the browser
// decodes them off the game's loop); the page rasterises each at the current output
// scale, and again when the scale changes.
class WebCanvas : public Canvas {
public:
    WebCanvas(SpriteCatalogue sprites, Log& log);

    // Whether the frame just drawn showed every picture: the browser decodes the art in
    // the background, and a picture it has not decoded yet is left out until it has.
    bool frame_complete() const;
    // Hands the browser up to `n` more frames that nothing has drawn yet, in catalogue
    // order, so that later screens find them decoded.
    void hand_over(int n);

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
    void hand(int job);
    std::unordered_map<std::string_view, int> first_job_;  // by sprite name
    struct Job {
        const Sprite* sprite;
        int frame;
        bool handed = false;
    };
    std::vector<Job> jobs_;
    std::size_t next_unhanded_ = 0;
    std::vector<std::string> unknown_names_;
    void fit(const View& view);
    PortMap port_;
    double scale_ = 0;
    bool clipped_out_ = false;  // the region lies off the canvas: nothing is drawn
};

// WebAudio from the synthesised clips. Browsers start sound only after a touch, so the
// clips are made then; until that, plays are silent. Every play is recorded for the
// page's dump, as the runner's audio records them.
class WebAudio : public Audio {
public:
    explicit WebAudio(SoundCatalogue sounds) : sounds_(std::move(sounds)) {}
    void started(int sample_rate);
    void play(std::string_view role) override;
    void set_master_volume(double volume) override;
    double master_volume() const override { return recorded_.master_volume(); }
    nlohmann::json take() { return recorded_.take(); }

private:
    SoundCatalogue sounds_;
    RecordingAudio recorded_;
    mixing::ChainVoices voicing_;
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
    // The page is portrait: a wider browser window is letterboxed to 3:4 at most.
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
};
