// Helpers for the tests of the outside services: a run opened on a screen the way the
// runner's --start opens it (saves loaded, the run-long service objects there), with
// the local providers' files in the test's folder, and the events a network would send.
#pragma once

#include <string>

#include "kit/save_files.hpp"
#include "services/ads.hpp"
#include "services/service_objects.hpp"
#include "support/screen_helpers.hpp"

class ServicesFixture : public ScreensFixture {
protected:
    // A run whose local providers keep their files in the test's folder. `visible`: the
    // house ad network answers, and the services' views open.
    void make_services_runner(bool visible = false, std::uint64_t seed = 1) {
        const auto dir = data_dir;
        runner = std::make_unique<HeadlessRunner>(
            make_game(), [dir](Log& log) { return std::make_unique<FileStorage>(dir, log); }, seed, nullptr,
            LocalServices{dir, visible, {}});
    }
    // The player launches the game: start-up from its first screen.
    void launch_with_services(bool visible = false) {
        make_services_runner(visible);
        rt().start(rt().game().first_screen);
    }
    // Opens `kind` as the runner's --start does.
    void start_on(std::string_view kind, bool visible = false, std::uint64_t seed = 1) {
        make_services_runner(visible, seed);
        load_saves(rt());
        st().scroll = 1;
        st().tut = 1;
        rt().start(kind, start_services);
    }
    // Delivers an event as the network would, and runs the frame that hears it.
    void event(const std::string& source, const nlohmann::json& data) {
        rt().post_event(source, data);
        frames(1);
    }
    void ads_event(const std::string& type) { event("ads", {{"type", type}}); }
    // The calls made of one ad network since the last look, as "fetch", "show", ...
    std::vector<std::string> ad_calls(const nlohmann::json& services, const std::string& network) {
        std::vector<std::string> calls;
        for (const auto& a : services["ads"])
            if (a["network"] == network) calls.push_back(a["call"]);
        return calls;
    }
    // The coins as "tallyscore.ini" holds them.
    std::int64_t saved_stars() {
        FileStorage storage(data_dir, runner->log());
        GameState loaded;
        SaveFiles(storage).load_progress(loaded);
        return loaded.stars;
    }
    // Taps the close button of the topmost house ad, where the player sees it.
    void close_house_ad() {
        const nlohmann::json box = runner->dump()["overlays"].back()["close"];
        tap((box[0].get<double>() + box[2].get<double>()) / 2, (box[1].get<double>() + box[3].get<double>()) / 2);
    }
    AdTimer& ad_timer() { return *screen().first<AdTimer>(); }
    std::vector<std::string> log_lines() { return runner->log().take(); }
    static bool has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};
