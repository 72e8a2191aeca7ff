// Board: the controller of a game. Its touch handler lifts and drops chips, its
// end-of-frame step runs the lift machine, the refill trigger and the end of a classic
// game, its alarm is the timer-mode clock, and it draws the board and the HUD numbers.
#pragma once

#include <array>

#include "core/score_achievements.hpp"
#include "platform/object.hpp"

class Chip;

class Board : public Object {
public:
    Board();
    std::string_view kind() const override { return "Board"; }

    // Lift phases held in `drop`.
    static constexpr int kIdleOrRising = 0, kWaiting = 1, kFalling = 2, kLanded = -4;
    static constexpr int kClockAlarm = 0;

    // The dump shows these under their own short names.
    ObjectId select{};  // the lifted chip, or 0
    int drop = kIdleOrRising;  // the phase of the lift: idle or rising, waiting, falling, landed
    int canpress = 1;  // 1 while play goes on; 0 once a classic game is won
    int wait = 0;      // frames counted towards the end of a game; the clock stands still above 0
    int now = 0;       // timer game: 1 once a lift reached the lift row, a refill owed when it ends
    ObjectId prev = ObjectId::none();  // the chip lifted last: no refill falls into its column
    ObjectId i{};      // the top chip of the column being dropped into (none: an empty column)
    // The column of a drop tapped while the lifted chip still rose, -1 none. It is carried
    // out once the chip is up; a rising chip itself is never dropped.
    int queued = -1;
    // The score achievements this board has posted (10k, 50k ... 750k points): 1 once posted.
    int a_10k = 0, a_50k = 0, a_100k = 0, a_150k = 0, a_300k = 0, a_750k = 0;

    void on_create() override;
    void on_resume() override;
    void on_begin_frame() override;
    void on_screen_press(Vec2 at) override;
    void on_key(std::string_view name) override;
    void on_alarm(int index) override;
    void on_end_frame() override;
    void on_outside() override;
    void on_draw(Canvas& canvas) override;
    void describe(nlohmann::json& out) const override;

    void take_look();
    // Arms the clock `frames` ahead (a timer game's board builders do this as they go).
    void arm_clock(int frames) { alarm[kClockAlarm] = frames; }
    // The Board leaves the screen; its outside-the-screen rule then ends the game.
    void leave_screen();

private:
    void post_score_achievements();
    void refill_trigger();
    void lift_machine();
    void drop_into(Chip& chip, int column);
    void fall(Chip& chip);
    void merge(Chip& s, Chip& t);
    void classic_end();
    void tick();
    void refuse(bool column_full);
};

// The Board's once-a-board flag of each score achievement, in the order of
// kScoreAchievements, and the name the dump and the saved game give it.
struct ScoreFlag {
    const char* name;
    int Board::*flag;
};
inline constexpr std::array<ScoreFlag, kScoreAchievements.size()> kScoreFlags{{
    {"a_10k", &Board::a_10k},
    {"a_50k", &Board::a_50k},
    {"a_100k", &Board::a_100k},
    {"a_150k", &Board::a_150k},
    {"a_300k", &Board::a_300k},
    {"a_750k", &Board::a_750k},
}};
