// The headless runner: the real game with no window and no clock, driven by a script.
// It owns the headless backend, records what the game asked of the outside, and writes
// the JSON dump that tests, benchmarks and bug reports read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/describe_run.hpp"
#include "platform/display_list.hpp"
#include "platform/headless/script.hpp"
#include "platform/recorders.hpp"
#include "platform/runtime.hpp"
#include "platform/services/house_ads.hpp"
#include "platform/services/json_lines_analytics.hpp"
#include "platform/services/json_notifications.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/online_game_services.hpp"

// The local providers a run uses behind its recorders.
struct LocalServices {
    // With a folder, what the game sends also reaches the providers' files there:
    // analytics lines, the scheduled notifications, the achievements and scores.
    std::filesystem::path dir;
    // With `visible`, the house ad network answers the game's ads (its events come by
    // themselves, and scripts may still send more) and the game-services views open as
    // overlays; `achievements` names what the achievements view lists, `leaderboards`
    // what the best-scores view calls each board.
    bool visible = false;
    std::vector<AchievementName> achievements;
    std::vector<AchievementName> leaderboards;
    // The board that a database of the first version kept in another unit.
    LocalGameServices::Rescore rescore;
    // With a server's address (and a folder), the game services go online there,
    // through what `http` makes (none: the build cannot speak to a server).
    std::string server;
    std::function<std::unique_ptr<HttpRequests>(Log&)> http;
};

class HeadlessRunner {
public:
    // Makes the storage the game saves through, logging into the runner's log; null
    // for a run that never saves.
    using StorageFactory = std::function<std::unique_ptr<Storage>(Log&)>;

    // HTTP and the browser are only recorded: a scripted run never leaves the machine.
    HeadlessRunner(Game game, const StorageFactory& storage, std::uint64_t seed, ShotWriter shot = nullptr,
                   const LocalServices& local = {});

    Runtime& runtime() { return *runtime_; }
    RecordingAudio& audio() { return audio_; }
    RecordingDevice& device() { return device_; }
    ScriptedGameServices& game_services() { return services_; }
    // The local providers behind the recorders; null without a services folder.
    JsonFileNotifications* notification_file() { return notification_file_.get(); }
    LocalGameServices* game_services_store() { return store_.get(); }
    // The online provider; null without a server.
    OnlineGameServices* online() { return online_.get(); }
    // Until nothing is in flight or queued, or `seconds` of real time have passed.
    void online_wait(double seconds);
    Overlays& overlays() { return overlays_; }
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
    Overlays overlays_;
    RecordingAudio audio_;
    RecordingDevice device_{record_};
    std::unique_ptr<JsonLinesAnalytics> analytics_file_;
    std::unique_ptr<JsonFileNotifications> notification_file_;
    std::unique_ptr<LocalGameServices> store_;
    std::unique_ptr<HttpRequests> online_http_;
    std::unique_ptr<OnlineGameServices> online_;
    std::unique_ptr<HouseVideoAds> house_video_;
    std::unique_ptr<HouseInterstitials> house_interstitials_;
    ScriptedGameServices services_;
    RecordingAnalytics analytics_;
    RecordingInterstitial interstitial_;
    RecordingVideoAds rewarded_;
    RecordingNotifications notifications_;
    RecordingHttp http_{record_};
    RecordingShareSheet share_{record_};
    DisplayList canvas_;
    ShotWriter shot_;
    std::unique_ptr<Runtime> runtime_;
};
