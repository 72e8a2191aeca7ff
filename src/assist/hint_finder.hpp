// HintFinder: five seconds after the last board touch it shows one possible move in
// two beats (a Sparkle on the chip to lift, 60 frames later one where to drop it), and
// each search flashes a power-up button as a reminder that they exist.
#pragma once

#include <string>
#include <vector>

#include "platform/object.hpp"

class HintFinder : public Object {
public:
    // One alarm counts down to the finder's next beat: the second highlight while one is
    // pending, the next search otherwise. (An alarm that one alarm handler sets on another
    // index of the same object can lose a frame in that alarm phase; one alarm keeps both
    // waits exact.)
    static constexpr int kBeatAlarm = 0;
    static constexpr int kHighlightDelay = 60;
    static constexpr int kNextSearchDelay = 600;

    std::string_view kind() const override { return "HintFinder"; }

    // The pending second highlight: the chip to drop on (hint), or the number 1..6 of an
    // empty column to drop into (hint_column). Both 0 while none is pending.
    ObjectId hint{};
    int hint_column = 0;
    // The order the last search tried the columns as sources, and as move targets for
    // the source that was tried last. Made afresh by each search; they stay until its
    // second highlight is shown and are empty while the finder waits or idles.
    std::vector<int> hint_list;
    std::vector<int> check_list;

    // The first search comes five seconds after the finder starts.
    void on_create() override;
    void on_alarm(int index) override;
    void describe(nlohmann::json& out) const override;

private:
    bool highlight_pending() const { return hint_column > 0 || !hint.is_zero(); }
    void search();
    void remind();
    void second_highlight();
};

// Starts the one finder of the screen, replacing any that runs.
void start_hint_finder(Screen& screen);
// The board was touched: a finder that runs starts its wait over.
void restart_hint_finder(Screen& screen);

// The spinning mark of a hint: it turns 2 degrees and fades by 1/120 a frame, and goes
// once faded out (about two seconds). Beside it bobs an arrow that tells the two beats
// apart: a gold one rising from the chip to lift, a mint one pointing down into the
// place to drop on.
class Sparkle : public Object {
public:
    enum class Mark { lift, drop };
    explicit Sparkle(Mark mark_ = Mark::lift) : mark(mark_) {}
    std::string_view kind() const override { return "Sparkle"; }
    Mark mark;
    void on_create() override;
    void on_frame() override;
    void on_draw(Canvas& canvas) override;
    void describe(nlohmann::json& out) const override;
};

// The reminder laid over a power-up button: the button's flash picture, fading by 0.01
// a frame.
class PowerUpFlash : public Object {
public:
    explicit PowerUpFlash(std::string picture) { sprite = std::move(picture); }
    std::string_view kind() const override { return "PowerUpFlash"; }
    void on_create() override;
    void on_frame() override;
    void describe(nlohmann::json& out) const override;
};
