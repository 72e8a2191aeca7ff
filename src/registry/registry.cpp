#include "registry/registry.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <limits>
#include <type_traits>

#include "assist/hint_finder.hpp"
#include "core/board_builder.hpp"
#include "core/board_hooks.hpp"
#include "registry/game_recorder.hpp"
#include "kit/corner_buttons.hpp"
#include "kit/display_scaler.hpp"
#include "kit/focus_ring.hpp"
#include "kit/game_state.hpp"
#include "kit/save_files.hpp"
#include "kit/screen_names.hpp"
#include "kit/theme.hpp"
#include "platform/json_ref.hpp"
#include "registry/pictures_ahead.hpp"
#include "registry/replay_check.hpp"
#include "registry/saved_game.hpp"
#include "screens/game/game_screen.hpp"
#include "screens/gameover/game_over_buttons.hpp"
#include "screens/gameover/game_over_screen.hpp"
#include "screens/howtoplay/how_to_play.hpp"
#include "screens/options/options.hpp"
#include "screens/shop/rewarded_video_offer.hpp"
#include "screens/shop/shop_screen.hpp"
#include "screens/startup/startup.hpp"
#include "screens/stats/stats_screen.hpp"
#include "screens/title/title_screen.hpp"
#include "services/offers.hpp"
#include "services/service_objects.hpp"
#include "tutorial/tutorial_builder.hpp"
#include "tutorial/tutorial_done.hpp"

namespace {

nlohmann::json describe_state(const Runtime& rt) {
    nlohmann::json out = nlohmann::json::object();
    const Screen& screen = rt.screen();
    GameState::for_each_field(state(rt), [&](const std::string& name, const auto& field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, ObjectId>) {
            out[name] = json_ref(screen, field);
        } else if constexpr (std::is_same_v<T, std::vector<ObjectId>>) {
            nlohmann::json refs = nlohmann::json::array();
            for (ObjectId id : field) refs.push_back(json_ref(screen, id));
            out[name] = refs;
        } else if constexpr (std::is_same_v<T, double>) {
            out[name] = json_number(field);
        } else {
            out[name] = field;
        }
    });
    return out;
}

// Whether `value` is a whole number that T holds. The bounds are powers of two, exact in
// a double, so the test itself never converts out of range.
template <class T>
bool fits(double value) {
    constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double past_high = 2.0 * static_cast<double>(std::numeric_limits<T>::max() / 2 + 1);
    return std::trunc(value) == value && value >= low && value < past_high;
}

// Sets a field from the runner's `set`; false for no such field, or a value it cannot
// hold (not finite, a fraction for a whole-number field, beyond its range).
bool set_field(Record& record, std::string_view name, double value) {
    GameState& state = static_cast<GameState&>(record);
    bool found = false;
    GameState::for_each_field(state, [&](const std::string& field_name, auto& field) {
        using T = std::decay_t<decltype(field)>;
        if (found || field_name != name) return;
        if constexpr (std::is_floating_point_v<T>) {
            found = std::isfinite(value);
            if (found) field = value;
        } else if constexpr (std::is_integral_v<T>) {
            found = fits<T>(value);
            if (found) field = static_cast<T>(value);
        } else if constexpr (std::is_same_v<T, ObjectId>) {
            found = fits<std::int64_t>(value);
            if (found) field = ObjectId{static_cast<std::int64_t>(value)};
        }
    });
    return found;
}

std::function<void(Screen&)> with_focus_ring(std::function<void(Screen&)> build, bool sideways) {
    return [build = std::move(build), sideways](Screen& s) {
        build(s);
        s.create<FocusRing>(0, 0, sideways);
    };
}

// The hand-overs of the floors below to the ones above them.
void fill_hooks() {
    BoardHooks& board = board_hooks();
    board.start_hint = start_hint_finder;
    board.restart_hint = restart_hint_finder;
    board.deal_tutorial_board = [](Screen& s) { s.create<TutorialBuilder>(0, 0); };
    title_hooks().saved_game_waits = saved_game_waits;
    home_hooks().keep_game = keep_game_for_title;
    offer_hooks().remove_game_over_offer = [](Screen& s) { s.remove_all<GameOverOfferButton>(); };
}

}  // namespace

Game make_game(std::shared_ptr<GameRecorder> recorder) {
    // Once for the program: the server builds games on many threads at once.
    static std::once_flag hooks_filled;
    std::call_once(hooks_filled, fill_hooks);
    if (!recorder) recorder = std::make_shared<GameRecorder>();
    Game g;
    g.make_state = [] { return std::make_shared<GameState>(); };
    g.screens.emplace(screens::kSplash, build_splash_screen);
    g.screens.emplace(screens::kLogin, build_login_screen);
    g.screens.emplace(screens::kInit, build_init_screen);
    g.screens.emplace(screens::kTitle, build_title_screen);
    g.screens.emplace(screens::kOptions, build_options_screen);
    g.screens.emplace(screens::kTitleOptions, build_title_options_screen);
    g.screens.emplace(screens::kGame, [recorder](Screen& s) {
        recorder->opened_game(s.runtime(), open_game_screen(s, [recorder](Runtime& r) { return recorder->kept(r); }));
    });
    g.screens.emplace(screens::kGameOver, [](Screen& s) {
        forget_saved_game(s.runtime(), state(s.runtime()).timermode);  // that game is over
        build_game_over_screen(s);
    });
    // Free coins come from a rewarded video of the first ad network.
    g.screens.emplace(screens::kShop, shop_screen(std::make_shared<RewardedVideoOffer>()));
    g.screens.emplace(screens::kTutorialDone, build_tutorial_done_screen);
    g.screens.emplace(screens::kHowToPlay, build_how_to_play_screen);
    g.screens.emplace(screens::kStats, build_stats_screen);
    g.screens.emplace(screens::kWatch, [](Screen& s) {
        Audio& audio = s.runtime().audio();
        build_watch_screen(s, [&audio](const Replay& r) { return watch_replay(r, audio); });
    });
    // Every screen but the game's is played by keys through a focus ring over its buttons;
    // the shop keeps Left and Right for its carousel.
    for (std::string_view kind : {screens::kTitle, screens::kOptions, screens::kTitleOptions, screens::kGameOver,
                                  screens::kShop, screens::kTutorialDone, screens::kSplash, screens::kLogin,
                                  screens::kInit, screens::kHowToPlay, screens::kStats, screens::kWatch}) {
        std::function<void(Screen&)>& build = g.screens.find(kind)->second;
        build = with_focus_ring(std::move(build), kind != screens::kShop);
    }
    g.first_screen = screens::kSplash;
    g.describe_state = describe_state;
    g.set_field = set_field;
    g.place = [](Runtime& rt, int column, const std::vector<int>& levels) {
        // A deal still running would wait for chips that the placing replaces: from here
        // on the board is laid by hand, in full view.
        Screen& s = rt.screen();
        if (s.exists<BoardBuilder>()) {
            end_board_builders(s);
            s.view.y = std::max(s.view.y, s.rest_y);
            state(rt).scroll = 1;
        }
        place_column(s, column - 1, levels);
    };
    g.load_saves = load_saves;
    g.start_services = start_services;
    g.quit = [recorder](Runtime& rt) {
        recorder->quitting(rt);
        save_game_on_quit(rt, [recorder](Runtime& r) { return recorder->saved(r); });
        recorder->settled();
    };
    g.leaving_screen = [recorder](Runtime& rt, const Screen& leaving, std::string_view next) {
        if (leaving.kind() == screens::kGame && next == screens::kGameOver) recorder->game_over(rt, leaving);
    };
    g.screen_frame = [recorder](Runtime& rt) { recorder->frame(rt); };
    g.screen_input = [recorder](Runtime& rt, const InputEvent& e) { recorder->input(rt, e); };
    g.last_replay = [recorder](const Runtime&) {
        return recorder->last_finished() ? replay_to_bytes(*recorder->last_finished()) : std::string();
    };
    g.fit_display = refit_display;
    g.pictures_ahead = pictures_ahead;
    return g;
}
