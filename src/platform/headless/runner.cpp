#include "platform/headless/runner.hpp"

#include <fstream>
#include <ostream>

#include "platform/json_ref.hpp"

namespace {

template <class T>
std::unique_ptr<T> make_if(bool wanted, auto&&... args) {
    return wanted ? std::make_unique<T>(std::forward<decltype(args)>(args)...) : nullptr;
}

}  // namespace

HeadlessRunner::HeadlessRunner(Game game, const StorageFactory& storage, std::uint64_t seed, ShotWriter shot,
                               const LocalServices& local)
    : storage_(storage ? storage(log_) : nullptr),
      analytics_file_(make_if<JsonLinesAnalytics>(!local.dir.empty(), local.dir / kAnalyticsFile, log_)),
      notification_file_(make_if<JsonFileNotifications>(!local.dir.empty(), local.dir / kNotificationsFile, log_)),
      store_(make_if<LocalGameServices>(!local.dir.empty(), local.dir / kGameServicesFile, local.achievements,
                                        local.visible ? &overlays_ : nullptr, log_, local.leaderboards)),
      house_video_(make_if<HouseVideoAds>(local.visible, device_, overlays_)),
      house_interstitials_(make_if<HouseInterstitials>(local.visible, device_, overlays_)),
      services_(record_, store_.get(), local.visible),
      analytics_(record_, analytics_file_.get()),
      interstitial_(record_, house_interstitials_.get()),
      rewarded_(record_, house_video_.get()),
      notifications_(record_, notification_file_.get()),
      shot_(std::move(shot)) {
    Platform p{audio_, storage_.get(), device_, services_, analytics_, log_, &interstitial_, &share_, &rewarded_, &notifications_, &http_,
               &overlays_};
    for (Polled* polled : std::initializer_list<Polled*>{notification_file_.get(), house_video_.get(),
                                                         house_interstitials_.get()})
        if (polled) p.polled.push_back(polled);
    runtime_ = std::make_unique<Runtime>(p, std::move(game), seed);
}

ScriptChecks HeadlessRunner::checks() const {
    ScriptChecks c;
    const Game& game = runtime_->game();
    c.known_field = [&game](const std::string& field) {
        auto scratch = game.make_state();
        return game.set_field && game.set_field(*scratch, field, 0);
    };
    c.field_takes = [&game](const std::string& field, double value) {
        auto scratch = game.make_state();
        return game.set_field && game.set_field(*scratch, field, value);
    };
    c.known_screen = [&game](const std::string& kind) { return game.screens.contains(kind); };
    c.can_shoot = static_cast<bool>(shot_);
    return c;
}

void HeadlessRunner::frames(int n) {
    for (int i = 0; i < n; ++i) runtime_->frame(canvas_);
}

int HeadlessRunner::run(const std::vector<ScriptCommand>& commands, std::ostream& out, std::ostream& err) {
    Runtime& rt = *runtime_;
    for (const ScriptCommand& c : commands) {
        const auto& n = c.numbers;
        if (c.name == "frames") {
            frames(static_cast<int>(n[0]));
        } else if (c.name == "press") {
            rt.input(TouchBegan{{n[0], n[1]}});
        } else if (c.name == "move") {
            rt.input(TouchMoved{{n[0], n[1]}});
        } else if (c.name == "release") {
            rt.input(TouchEnded{{n[0], n[1]}});
        } else if (c.name == "tap") {
            rt.input(TouchBegan{{n[0], n[1]}});
            frames(1);
            rt.input(TouchEnded{{n[0], n[1]}});
            frames(1);
        } else if (c.name == "key") {
            rt.input(KeyPressed{c.words[0]});
        } else if (c.name == "set") {
            rt.game().set_field(rt.state(), c.words[0], n[0]);
        } else if (c.name == "place") {
            std::vector<int> levels(n.begin() + 1, n.end());
            if (rt.game().place) rt.game().place(rt, static_cast<int>(n[0]), levels);
        } else if (c.name == "goto") {
            rt.goto_screen(c.words[0]);
        } else if (c.name == "network") {
            device_.network = c.words[0] == "on";
        } else if (c.name == "services") {
            services_.is_available = c.words[0] == "on";
        } else if (c.name == "event") {
            // The share sheet is asked once a frame rather than told: its state is set.
            if (c.words[0] == "share")
                share_.deliver(c.data);
            else
                rt.post_event(c.words[0], c.data);
        } else if (c.name == "dump") {
            const std::string text = dump().dump(2);
            if (c.words.empty()) {
                out << text << '\n';
            } else {
                std::ofstream file(c.words[0]);
                if (!(file << text << '\n')) {
                    err << "script:" << c.line << ": cannot write " << printable(c.words[0]) << '\n';
                    return 1;
                }
            }
        } else if (c.name == "quit") {
            // The player closes the game: what the game does then, and the run is over.
            if (rt.game().quit) rt.game().quit(rt);
            return 0;
        } else if (c.name == "shot") {
            std::string error;
            if (!shot_(canvas_, c.words[0], error)) {
                err << "script:" << c.line << ": " << printable(error) << '\n';
                return 1;
            }
        }
    }
    return 0;
}

nlohmann::json HeadlessRunner::dump() {
    nlohmann::json j = describe_run(*runtime_);
    j["sounds"] = audio_.take();
    j["log"] = log_.take();
    j["services"] = record_.take();
    j["overlays"] = overlays_.describe();
    return j;
}
