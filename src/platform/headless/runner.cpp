/*
 * Connects a Runtime to recorders for sound, ads, services and the rest, puts file, house or
 * online providers behind them when asked, and plays a parsed script against it. The script is
 * first parsed with the rules from checks(), then run() turns its commands into input, events,
 * device changes or direct calls. Frames are drawn into one shared canvas, which a shot reads
 * later. A dump joins the runtime's state with what the recorders gathered, and empties them.
 */
#include "platform/headless/runner.hpp"

#include <chrono>
#include <fstream>
#include <ostream>
#include <thread>

#include "platform/json_ref.hpp"

namespace {

// Inherits the call operator of each lambda, so std::visit picks one by the command's type. A
// command type that no lambda accepts is a compile error, not a command silently skipped.
template <class... Handlers>
struct overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
overloaded(Handlers...) -> overloaded<Handlers...>;

// An absent provider is a null pointer, which the recorders and the polled list accept. The
// arguments are forwarded only when the object is wanted.
template <class T>
std::unique_ptr<T> make_if(bool wanted, auto&&... args) {
    return wanted ? std::make_unique<T>(std::forward<decltype(args)>(args)...) : nullptr;
}

}  // namespace

// Members are built in the order the class declares them, not the order of this list. The log,
// overlays and device come before the providers that refer to them, and the providers before the
// recorders that point at them. Keep that order when adding a member; the runtime stays last, so
// it is destroyed first.
HeadlessRunner::HeadlessRunner(Game game, const StorageFactory& storage, std::uint64_t seed, ShotWriter shot,
                               const LocalServices& local)
    : storage_(storage ? storage(log_) : nullptr),
      analytics_file_(make_if<JsonLinesAnalytics>(!local.dir.empty(), local.dir / kAnalyticsFile, log_)),
      notification_file_(make_if<JsonFileNotifications>(!local.dir.empty(), local.dir / kNotificationsFile, log_)),
      store_(make_if<LocalGameServices>(!local.dir.empty(), local.dir / kGameServicesFile, local.achievements,
                                        local.visible, log_, local.leaderboards, local.rescore)),
      house_video_(make_if<HouseVideoAds>(local.visible, device_, overlays_)),
      house_interstitials_(make_if<HouseInterstitials>(local.visible, device_, overlays_)),
      services_(record_, store_.get(), local.visible),
      analytics_(record_, analytics_file_.get()),
      interstitial_(record_, house_interstitials_.get()),
      rewarded_(record_, house_video_.get()),
      notifications_(record_, notification_file_.get()),
      shot_(std::move(shot)) {
    // Going online needs an address, a way to make requests, the local store (so a folder) and
    // storage. With one of them absent, the services recorder stays on the local store, or on
    // none. The online provider is given the local store too, so store_ must outlive it.
    if (!local.server.empty() && local.http && store_ && storage_) {
        online_http_ = local.http(log_);
        online_ = std::make_unique<OnlineGameServices>(local.server, *online_http_, *storage_, *store_, log_);
        services_.set_store(online_.get());
    }
    Platform p{audio_, storage_.get(), device_, services_, analytics_, log_, &interstitial_, &share_, &rewarded_, &notifications_, &http_,
               &overlays_};
    p.testing_keys = true;
    // Null providers are left out, so a run with no folder, no visible ads and no server has an
    // empty list.
    for (Polled* polled : std::initializer_list<Polled*>{notification_file_.get(), house_video_.get(),
                                                         house_interstitials_.get(), online_.get()})
        if (polled) p.polled.push_back(polled);
    runtime_ = std::make_unique<Runtime>(p, std::move(game), seed);
}

// The lambdas refer to the runtime's game, so the checks must not outlive this runner.
ScriptChecks HeadlessRunner::checks() const {
    ScriptChecks c;
    const Game& game = runtime_->game();
    // Tries the field on a fresh record, so that checking a script leaves the run's own record
    // alone. A field counts as known when it takes 0.
    c.known_field = [&game](const std::string& field) {
        auto scratch = game.make_state();
        return game.set_field && game.set_field(*scratch, field, 0);
    };
    c.field_takes = [&game](const std::string& field, double value) {
        auto scratch = game.make_state();
        return game.set_field && game.set_field(*scratch, field, value);
    };
    c.known_screen = [&game](const std::string& kind) { return game.screens.contains(kind); };
    // Without a shot writer the parser refuses `shot`, which is why run() calls shot_ without
    // testing it.
    c.can_shoot = static_cast<bool>(shot_);
    return c;
}

// Measures real time, because answers from a server do not depend on frames. The first pump comes
// before the busy test, so even a wait of 0 seconds pumps once. It returns nothing to tell a
// finished wait from one that ran out of time.
void HeadlessRunner::online_wait(double seconds) {
    if (!online_) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    online_->pump();
    while (online_->busy() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        online_->pump();
    }
}

void HeadlessRunner::frames(int n) {
    for (int i = 0; i < n; ++i) runtime_->frame(canvas_);
}

// Expects commands parsed with checks(): set_field and shot_ are called here untested because the
// parser has already refused scripts that need an absent one.
int HeadlessRunner::run(const std::vector<ScriptCommand>& commands, std::ostream& out, std::ostream& err) {
    Runtime& rt = *runtime_;
    // What each command does; `Quit` ends the run, and a failed write ends it with 1.
    enum class Next { go_on, stop, failed };
    for (const ScriptCommand& c : commands) {
        auto fail = [&](const std::string& message) {
            err << "script:" << c.line << ": " << printable(message) << '\n';
            return Next::failed;
        };
        const Next next = std::visit(
            overloaded{
                [&](const script::Frames& f) { frames(f.count); return Next::go_on; },
                [&](const script::Press& p) { rt.input(TouchBegan{p.at}); return Next::go_on; },
                [&](const script::Move& m) { rt.input(TouchMoved{m.at}); return Next::go_on; },
                [&](const script::Release& r) { rt.input(TouchEnded{r.at}); return Next::go_on; },
                [&](const script::Tap& t) {
                    // A frame runs after each half, so the game sees the touch down in one frame
                    // and up in the next. One tap therefore costs two frames, and ten taps cost
                    // twenty.
                    rt.input(TouchBegan{t.at});
                    frames(1);
                    rt.input(TouchEnded{t.at});
                    frames(1);
                    return Next::go_on;
                },
                [&](const script::Key& k) { rt.input(KeyPressed{k.name}); return Next::go_on; },
                [&](const script::Type& t) { rt.input(TextTyped{t.text}); return Next::go_on; },
                [&](const script::Pad& b) {
                    // A valid button may have no key of its own; it is then ignored and the script
                    // goes on.
                    if (const std::string_view key = pad_key(b.button); !key.empty()) rt.input(KeyPressed{std::string(key)});
                    return Next::go_on;
                },
                [&](const script::Set& s) { rt.game().set_field(rt.record(), s.field, s.value); return Next::go_on; },
                [&](const script::Place& p) {
                    // A game may leave this function empty, and calling an empty std::function
                    // throws.
                    if (rt.game().place) rt.game().place(rt, p.column, p.levels);
                    return Next::go_on;
                },
                [&](const script::Goto& g) { rt.goto_screen(g.screen); return Next::go_on; },
                [&](const script::Display& d) {
                    // Size and insets are both stored before the runtime is told, so a layout done
                    // in answer never mixes old and new values.
                    device_.display = d.size;
                    device_.insets = {d.top, d.bottom};
                    rt.display_changed();
                    return Next::go_on;
                },
                [&](const script::Network& n) { device_.network = n.on; return Next::go_on; },
                [&](const script::Services& s) { services_.is_available = s.on; return Next::go_on; },
                [&](const script::Event& e) {
                    // The share sheet is asked once a frame rather than told: its state is set.
                    if (e.source == "share")
                        share_.deliver(e.data);
                    else
                        rt.post_event(e.source, e.data);
                    return Next::go_on;
                },
                [&](const script::OnlineWait&) { online_wait(script::kOnlineWaitSeconds); return Next::go_on; },
                [&](const script::Dump& d) {
                    // The text is made before the file is opened, and making it empties the
                    // recorders: a second dump straight after does not repeat the same sounds or
                    // log lines.
                    const std::string text = dump().dump(2);
                    if (!d.path) {
                        out << text << '\n';
                        return Next::go_on;
                    }
                    std::ofstream file(*d.path);
                    // Writing to a stream that failed to open fails as well, so this one test also
                    // covers a bad path.
                    if (!(file << text << '\n')) return fail("cannot write " + *d.path);
                    return Next::go_on;
                },
                [&](const script::Quit&) {
                    // The player closes the game: what the game does then, and the run is over.
                    if (rt.game().quit) rt.game().quit(rt);
                    return Next::stop;
                },
                [&](const script::Shot& s) {
                    std::string error;
                    // The picture is of the canvas as the last frame left it; input sent since
                    // then does not show until another frame runs.
                    if (!shot_(canvas_, s.path, error)) return fail(error);
                    return Next::go_on;
                },
            },
            c.action);
        if (next == Next::stop) return 0;
        if (next == Next::failed) return 1;
    }
    return 0;
}

nlohmann::json HeadlessRunner::dump() {
    nlohmann::json j = describe_run(*runtime_);
    j["sounds"] = audio_.take();
    j["log"] = log_.take();
    j["services"] = record_.take();
    j["overlays"] = overlays_.describe();
    // The key is there only for an online run, so a reader of the dump must allow for its absence.
    if (online_)
        j["online"] = {{"player", online_->player_id()}, {"reachable", online_->reachable()}, {"queued", online_->queued()}};
    return j;
}
