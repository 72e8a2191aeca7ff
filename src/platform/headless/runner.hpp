// The headless runner: the real game with no window and no clock, driven by a script.
// It owns the headless backend, records what the game asked of the outside, and writes
// the JSON dump that tests, benchmarks and bug reports read.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/headless/display_list.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/headless/script.hpp"
#include "platform/runtime.hpp"

class HeadlessRunner {
public:
    // Writes a PNG of a recorded frame; null when this build has no renderer.
    using ShotWriter = std::function<bool(const DisplayList&, const std::string& path, std::string& error)>;

    // Makes the storage the game saves through, logging into the runner's log; null
    // for a run that never saves.
    using StorageFactory = std::function<std::unique_ptr<Storage>(Log&)>;

    HeadlessRunner(Game game, const StorageFactory& storage, std::uint64_t seed, ShotWriter shot = nullptr);

    Runtime& runtime() { return *runtime_; }
    RecordingAudio& audio() { return audio_; }
    HeadlessDevice& device() { return device_; }
    ScriptedGameServices& game_services() { return services_; }
    RecordingShareSheet& share_sheet() { return share_; }
    Log& log() { return log_; }
    const DisplayList& last_frame() const { return canvas_; }
    ScriptChecks checks() const;

    void frames(int n);
    // Runs the commands in order, stopping after a `quit`. Returns 0, or 1 with a message
    // when a command could not be carried out (a dump path that cannot be written, say).
    int run(const std::vector<ScriptCommand>& commands, std::ostream& out, std::ostream& err);
    // The state as JSON; takes the sounds, log lines and service calls since the last dump.
    nlohmann::json dump();

private:
    Log log_;
    std::unique_ptr<Storage> storage_;
    ServiceRecord record_;
    RecordingAudio audio_;
    HeadlessDevice device_{record_};
    ScriptedGameServices services_{record_};
    RecordingAnalytics analytics_{record_};
    RecordingInterstitial interstitial_{record_};
    RecordingShareSheet share_{record_};
    DisplayList canvas_;
    ShotWriter shot_;
    std::unique_ptr<Runtime> runtime_;
};
