#include "registry/game_recorder.hpp"

#include <algorithm>
#include <variant>

#include "core/board_geometry.hpp"
#include "core/chip.hpp"
#include "kit/game_state.hpp"
#include "platform/overlay.hpp"
#include "platform/services.hpp"
#include "services/services_views.hpp"
#include "screens/gameover/game_over_screen.hpp"
#include "kit/screen_names.hpp"
#include "platform/storage.hpp"

namespace {

std::array<std::int64_t, 3> stock_of(const GameState& s) { return {s.pu_freezer, s.pu_popper, s.pu_booster}; }

bool on_game_screen(const Runtime& rt) { return rt.screen().kind() == screens::kGame; }

}  // namespace

void GameRecorder::opened_game(Runtime& rt, const std::optional<SavedGame>& laid) {
    // The same game dealt again (the R key, a deal that found no room) goes on as it was.
    if (last_screen_ == screens::kGame && !quit_) return;
    GameState& s = state(rt);
    quit_ = false;
    frames_ = 0;
    current_.reset();
    ticket_.reset();
    last_stock_ = stock_of(s);
    if (laid) {
        // A continued game goes on with the recording kept with it, from where its
        // generator stood; one saved before games were recorded goes on unrecorded.
        if (!laid->recording) return;
        std::string why;
        current_ = replay_from_text(laid->recording->replay, why);
        if (!current_) return;
        frames_ = laid->recording->frames;
        ticket_ = laid->recording->ticket;
        rt.board_rng().restore(laid->recording->board_rng);
        ReplayEvent resume{.frame = laid->recording->quit_frame, .kind = ReplayEvent::Kind::resume};
        resume.opening = s.scroll;
        resume.stock = last_stock_;
        current_->events.push_back(resume);
        return;
    }
    if (s.tut < 1) return;  // the tutorial's fixed board is no game to record
    const int mode = s.timermode == 1 ? 1 : 0;
    if (mode == 1) s.daily = 0;
    // A ranked game is dealt from the server's ticket, whatever the run's seed; a daily
    // game played again is today's deal, unranked.
    std::optional<std::uint64_t> seed;
    if (VerifiedGames* verified = rt.game_services().verified()) {
        ticket_ = verified->take_ticket(s.daily != 0 ? "daily-classic" : mode == 1 ? "timer" : "classic");
        if (ticket_) {
            seed = ticket_->seed;
            if (s.daily != 0) s.daily = 1;
        } else if (const std::optional<DailyBoard> today = verified->daily(); today && s.daily != 0) {
            seed = today->seed;
            s.daily = 2;
            if (rt.overlays()) rt.overlays()->open(make_practice_notice());
        }
    }
    if (!seed) s.daily = 0;  // today's board is not known here: a classic game
    // The run's first game is the game of the run's seed; later ones draw theirs.
    if (!seed) seed = any_game_ ? rt.rng().seed53() : rt.board_rng().position().seed;
    any_game_ = true;
    rt.board_rng().seed_all(*seed);
    current_ = Replay{.mode = mode, .seed = *seed, .opening = s.scroll == 1 ? 1 : 0, .stock = last_stock_};
}

Replay::End game_end(const Screen& game) {
    const GameState& s = state(game.runtime());
    Replay::End end;
    end.score = s.score;
    end.moves = s.moves;
    end.twozerofoureight = s.twozerofoureight;
    end.result = s.timermode == 1 ? game_total(s.score, s.twozerofoureight) : points_per_move(s.score, s.moves);
    // Every chip in its column, bottom first: a game may end with chips stacked past the
    // top row or still falling.
    std::array<std::vector<const Chip*>, 6> columns;
    game.each<Chip>([&](const Chip& c) {
        if (const int k = geo::column_of(c.x); k >= 0) columns[k].push_back(&c);
    });
    for (int k = 0; k < geo::kColumns; ++k) {
        std::stable_sort(columns[k].begin(), columns[k].end(), [](const Chip* a, const Chip* b) { return a->y > b->y; });
        for (const Chip* c : columns[k]) end.board[k].push_back(c->level);
    }
    return end;
}

void GameRecorder::game_over(Runtime& rt, const Screen& game) {
    if (!current_) return;
    current_->end_frame = frames_;
    current_->end = game_end(game);
    finished_ = std::move(current_);
    current_.reset();
    const std::string text = replay_to_text(*finished_);
    if (rt.has_storage()) rt.storage().write_text(kLastReplayFile, text);
    // Ranked: the server plays it again and ranks what it computes.
    if (ticket_)
        if (VerifiedGames* verified = rt.game_services().verified()) verified->post_game(*ticket_, text);
    ticket_.reset();
}

void GameRecorder::quitting(Runtime& rt) {
    if (!current_) return;
    // A game kept behind the options or the shop is saved as well.
    const auto kept = rt.kept_kinds();
    if (!on_game_screen(rt) && std::find(kept.begin(), kept.end(), screens::kGame) == kept.end()) return;
    quit_ = settling_ = true;
    quit_frame_ = frames_;
    current_->events.push_back({.frame = frames_, .kind = ReplayEvent::Kind::quit});
}

std::optional<SavedRecording> GameRecorder::saved(Runtime& rt) const {
    if (!current_ || !settling_) return std::nullopt;
    return SavedRecording{replay_to_text(*current_), quit_frame_, frames_, rt.board_rng().position(), ticket_};
}

void GameRecorder::settled() { settling_ = false; }

std::optional<SavedRecording> GameRecorder::kept(Runtime& rt) const {
    if (!current_ || settling_) return saved(rt);
    Replay upto = *current_;
    upto.events.push_back({.frame = frames_, .kind = ReplayEvent::Kind::quit});
    return SavedRecording{replay_to_text(upto), frames_, frames_, rt.board_rng().position(), ticket_};
}

void GameRecorder::frame(Runtime& rt) {
    if (!settling_) quit_ = false;
    last_screen_ = rt.screen().kind();
    const bool gap = rt.frames() != last_runtime_frame_ + 1;
    last_runtime_frame_ = rt.frames();
    if (!on_game_screen(rt)) return;
    ++frames_;
    // The stock changes in play only by a power-up used, which a replay plays again;
    // bought while the game waited (the shop over a kept game), it is written down.
    const auto stock = stock_of(state(rt));
    if (current_ && gap && stock != last_stock_)
        current_->events.push_back({.frame = frames_, .kind = ReplayEvent::Kind::stock, .stock = stock});
    last_stock_ = stock;
}

void GameRecorder::input(Runtime& rt, const InputEvent& event) {
    if (!current_ || settling_ || !on_game_screen(rt)) return;
    ReplayEvent e{.frame = frames_};
    // The column cursor's taps follow from the keys, which are recorded.
    if (auto* press = std::get_if<TouchBegan>(&event)) {
        if (press->by_key) return;
        e.kind = ReplayEvent::Kind::press;
        e.x = static_cast<int>(press->position.x);
        e.y = static_cast<int>(press->position.y);
    } else if (auto* move = std::get_if<TouchMoved>(&event)) {
        e.kind = ReplayEvent::Kind::move;
        e.x = static_cast<int>(move->position.x);
        e.y = static_cast<int>(move->position.y);
    } else if (auto* release = std::get_if<TouchEnded>(&event)) {
        if (release->by_key) return;
        e.kind = ReplayEvent::Kind::release;
        e.x = static_cast<int>(release->position.x);
        e.y = static_cast<int>(release->position.y);
    } else if (auto* key = std::get_if<KeyPressed>(&event)) {
        e.kind = ReplayEvent::Kind::key;
        e.key = key->name;
    } else {
        return;  // typed text goes to a text field, never to the board
    }
    current_->events.push_back(std::move(e));
}
