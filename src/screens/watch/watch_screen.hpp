// The Watch screen: a recorded game played again in a run of the game of its own, its
// picture on this screen, driven by the replay's inputs alone (nothing the player does
// reaches it). Pause, 1x and 4x, a progress bar, and the back arrow; at the end it says
// so, or says plainly why a replay cannot be played (another version's, damaged, not
// fetched), and offers the way back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/button.hpp"
#include "kit/corner_buttons.hpp"
#include "kit/replay.hpp"
#include "platform/display_list.hpp"
#include "platform/screen.hpp"

// A replay being played a frame at a time in a run of the game of its own.
class WatchedGame {
public:
    virtual ~WatchedGame() = default;
    // Runs the watched game on by one frame; nothing once it has ended.
    virtual void step() = 0;
    virtual bool ended() const = 0;
    // Once ended: why the replay did not play to the end it recorded; empty when it did.
    virtual std::string refusal() const = 0;
    // The end its inputs played to (once ended without a refusal).
    virtual Replay::End end() const = 0;
    // The game frames played so far.
    virtual std::int64_t game_frame() const = 0;
    // What the watched game showed in its last frame on the board.
    virtual const DisplayList& picture() const = 0;
    // Whether its sounds are heard (at 1x; at 4x they would be a din).
    virtual void set_heard(bool heard) = 0;
};
// Makes the run that plays `replay` (the top makes it: it knows the whole game).
using WatchedGameMaker = std::function<std::unique_ptr<WatchedGame>(const Replay& replay)>;

// What the screen says when a replay cannot be played, line by line.
namespace watch_words {
inline const std::vector<std::string> kOtherVersion = {"This replay was recorded by", "another version of the game."};
inline const std::vector<std::string> kDamaged = {"This replay is damaged,", "so it cannot be played."};
inline const std::vector<std::string> kPlaysElsewhere = {"This replay does not play", "to the end it recorded."};
inline const std::vector<std::string> kNothing = {"There is no replay to watch."};
}  // namespace watch_words

// The screen's controller: fetches (when it has an id), plays and draws the watched game.
class WatchPlayer : public Object {
public:
    enum class Phase { fetching, playing, ended, refused };

    explicit WatchPlayer(WatchedGameMaker make) : make_(std::move(make)) {}
    std::string_view kind() const override { return "WatchPlayer"; }
    void on_create() override;
    void on_frame() override;
    void on_draw(Canvas& canvas) override;
    void describe(nlohmann::json& out) const override;

    Phase phase() const { return phase_; }
    bool paused() const { return paused_; }
    int speed() const { return speed_; }
    void toggle_pause() { paused_ = !paused_; }
    void set_speed(int frames_a_frame) { speed_ = frames_a_frame; }
    // The same replay from its start.
    void again();
    // Where the picture of the watched game stands on this screen, and its scale.
    Box picture_box() const;

private:
    void take(std::string_view bytes);
    void refuse(std::vector<std::string> lines);
    void draw_card(Canvas& canvas) const;
    std::vector<std::string> end_lines() const;

    WatchedGameMaker make_;
    Phase phase_ = Phase::fetching;
    std::string id_;  // the replay on the server being fetched
    Replay replay_;
    std::unique_ptr<WatchedGame> game_;
    bool paused_ = false;
    int speed_ = 1;
    std::vector<std::string> message_;
};

// Pause and play, 1x, 4x, and on the card at the end Back and Watch again.
class WatchButton : public Button {
public:
    enum class Does { pause, speed1, speed4, back, again };
    explicit WatchButton(Does does) : does_(does) {}
    std::string_view kind() const override { return "WatchButton"; }
    void on_create() override;
    void on_begin_frame() override;
    void on_draw(Canvas& canvas) override;
    void describe(nlohmann::json& out) const override;
    double ring_corner() const override { return 14; }

protected:
    bool accepts_press() const override;
    void on_click() override;

private:
    WatchPlayer* player() const;
    bool chosen() const;  // the speed playing now
    Does does_;
};

// The back arrow of the Watch screen: back to the screen it was opened over, or the title.
class WatchBackButton : public BackButton {
public:
    void on_click() override;
};

void build_watch_screen(Screen& screen, const WatchedGameMaker& make);
