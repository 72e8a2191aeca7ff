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
#include "platform/headless/headless_platform.hpp"
#include "platform/log.hpp"
#include "platform/port_map.hpp"
#include "platform/sprites.hpp"
#include "platform/storage.hpp"

// Draws on the page's canvas through the same view-and-port arithmetic as the desktop.
// Every frame of the catalogue is handed to the browser as an SVG image at start (those
// drawn first are decoded first); the page rasterises each at the current output scale,
// and again when the scale changes.
class WebCanvas : public Canvas {
public:
    WebCanvas(SpriteCatalogue sprites, Log& log);

    // Whether the frame just drawn showed every picture: the browser decodes the art in
    // the background, and a picture it has not decoded yet is left out until it has.
    bool frame_complete() const;

    void begin(const View& view, Rgb background, Rgb window) override;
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
    std::unordered_map<std::string_view, int> first_job_;  // by sprite name
    std::vector<std::string> unknown_names_;
    PortMap port_;
    double scale_ = 0;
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

private:
    bool put(const std::string& name, const std::string& value);
    Log& log_;
};

class WebDevice : public Device {
public:
    // The page is portrait: a wider browser window is letterboxed to 3:4 at most.
    Vec2 display_size() const override;
    void set_window_size(Vec2) override {}
    std::string os() const override { return "web"; }
    bool network_available() const override;
    void open_url(std::string_view url) override;
    void show_message(std::string_view text) override;
};
