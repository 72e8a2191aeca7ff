// The runtime's promises: the frame order, alarms, removal, boxes, kept screens and
// persistent objects, each shown with a few objects that write down what happened.
#include <gtest/gtest.h>

#include "kit/game_state.hpp"
#include "platform/headless/runner.hpp"

namespace {

using Journal = std::vector<std::string>;

// Writes each hook call into the test's journal as name:hook, so one comparison checks both which
// hooks ran and in what order. The mask reaches 100 both ways from the object's position; the
// touch tests need (50, 50) inside it and (150, 10) outside.
struct Recorder : Object {
    Journal* journal = nullptr;
    std::string name;
    Recorder(Journal& j, std::string n) : journal(&j), name(std::move(n)) { mask = {0, 0, 100, 100}; }
    std::string_view kind() const override { return "Recorder"; }
    void note(const std::string& what) { journal->push_back(name + ":" + what); }
    void on_begin_frame() override { note("begin"); }
    void on_alarm(int a) override { note("alarm" + std::to_string(a)); }
    void on_press(Vec2) override { note("press"); }
    void on_screen_press(Vec2) override { note("screen_press"); }
    void on_release(Vec2) override { note("release"); }
    void on_leave() override { note("leave"); }
    void on_frame() override { note("frame"); }
    void on_end_frame() override { note("end"); }
    void on_draw(Canvas&) override { note("draw"); }
    void on_removed() override { note("removed"); }
};

struct Block : Object {
    explicit Block(bool is_solid = true) { solid = is_solid; mask = {0, 0, 80, 96}; }
    std::string_view kind() const override { return "Block"; }
};
struct SpecialBlock : Block {
    std::string_view kind() const override { return "SpecialBlock"; }
};

Game test_game(std::function<void(Screen&)> first, std::function<void(Screen&)> second = [](Screen&) {}) {
    Game g;
    g.make_state = [] { return std::make_shared<GameState>(); };
    g.screens["First"] = std::move(first);
    g.screens["Second"] = std::move(second);
    g.first_screen = "First";
    return g;
}

// The first screen's builder has already run when start() returns, so tests can use the objects it
// made before any frame. journal is declared before runner and so outlives it, which the
// Recorders' pointers rely on.
struct RuntimeTest : ::testing::Test {
    Journal journal;
    std::unique_ptr<HeadlessRunner> runner;
    void start(std::function<void(Screen&)> first, std::function<void(Screen&)> second = [](Screen&) {}) {
        runner = std::make_unique<HeadlessRunner>(test_game(std::move(first), std::move(second)), nullptr, 1);
        runner->runtime().start("First");
    }
    Runtime& rt() { return runner->runtime(); }
};

TEST_F(RuntimeTest, PhasesRunInOrderWithOwnPressBeforeScreenPress) {
    start([&](Screen& s) { s.create<Recorder>(0, 0, journal, "a").alarm[0] = 1; });
    rt().input(TouchBegan{{50, 50}});
    runner->frames(1);
    EXPECT_EQ(journal, (Journal{"a:begin", "a:alarm0", "a:press", "a:screen_press", "a:frame", "a:end", "a:draw"}));
}

TEST_F(RuntimeTest, RemovedObjectSkipsLaterPhasesAndNewObjectJoinsFromNextPhase) {
    struct Remover : Object {
        ObjectId victim;
        Journal* journal;
        explicit Remover(Journal& j) : journal(&j) {}
        std::string_view kind() const override { return "Remover"; }
        void on_frame() override {
            if (Object* v = screen().get(victim)) v->remove();
            screen().create<Recorder>(0, 0, *journal, "new");
        }
    };
    start([&](Screen& s) {
        // Remover is created before its victim and its on_frame runs first, so the victim never
        // reaches the frame phase. The object called new arrives during that phase, misses begin
        // and frame, and starts with end.
        auto& r = s.create<Remover>(0, 0, journal);
        r.victim = s.create<Recorder>(0, 0, journal, "victim").id();
    });
    runner->frames(1);
    EXPECT_EQ(journal, (Journal{"victim:begin", "victim:removed", "new:end", "new:draw"}));
    EXPECT_EQ(rt().screen().count<Recorder>(), 1);
}

TEST_F(RuntimeTest, AlarmFiresOnItsFrameAndCanRearmItself) {
    struct Ticker : Object {
        std::vector<std::int64_t> fired;
        std::string_view kind() const override { return "Ticker"; }
        void on_create() override { alarm[1] = 3; }
        // The alarm of 3 fires in frame 3. Set to 2 there, it counts down in frames 4 and 5 and
        // fires at 5, then at 7; the next would be 9, beyond the 8 frames run.
        void on_alarm(int) override {
            fired.push_back(runtime().frames());
            alarm[1] = 2;
        }
    };
    Ticker* t = nullptr;
    start([&](Screen& s) { t = &s.create<Ticker>(0, 0); });
    runner->frames(8);
    EXPECT_EQ(t->fired, (std::vector<std::int64_t>{3, 5, 7}));
}

TEST_F(RuntimeTest, IdReadsAsNoneOnceObjectIsGone) {
    start([](Screen& s) { s.create<Block>(0, 0); });
    Block* b = rt().screen().first<Block>();
    // The id is copied before remove(), and from then on the object is looked up only through it.
    // It reads as none at once, and still does after a frame has gone by.
    const ObjectId id = b->id();
    b->remove();
    EXPECT_EQ(rt().screen().get(id), nullptr);
    EXPECT_FALSE(rt().screen().exists<Block>());
    runner->frames(1);
    EXPECT_EQ(rt().screen().get(id), nullptr);
}

TEST_F(RuntimeTest, KindQueriesFollowTheClassTree) {
    start([](Screen& s) {
        s.create<Block>(0, 0);
        s.create<SpecialBlock>(0, 0);
    });
    const Screen& s = rt().screen();
    EXPECT_EQ(s.count<Block>(), 2);
    EXPECT_EQ(s.count<SpecialBlock>(), 1);
    EXPECT_TRUE(s.exists<Object>());
    EXPECT_EQ(s.first<SpecialBlock>()->kind(), "SpecialBlock");
    // The id names a plain Block that is still there, so null here shows that the lookup checks
    // the class as well as the id.
    EXPECT_EQ(s.get<SpecialBlock>(s.first<Block>()->id()), nullptr);
}

TEST_F(RuntimeTest, BoxesNinetySixApartTouchButDoNotOverlap) {
    Block *upper = nullptr, *lower = nullptr;
    start([&](Screen& s) {
        // Each box is 96 high: upper covers 816 to 912 and lower starts at 912, so they share an
        // edge but no area. One unit further down they overlap.
        upper = &s.create<Block>(40, 816);
        lower = &s.create<Block>(40, 912);
    });
    Screen& s = rt().screen();
    EXPECT_TRUE(s.place_free(*upper, 0, 0));
    EXPECT_FALSE(s.place_free(*upper, 0, 1));
    EXPECT_EQ(s.touching(*upper, 0, 0), nullptr);
    EXPECT_EQ(s.touching(*upper, 0, 90), lower);
    EXPECT_TRUE(s.place_free(*upper, 80, 96));  // beside and below: no shared area

    // The fall ends where upper's bottom meets lower's top, at 912 - 96 = 816.
    upper->y = -20;
    s.move_down_to_contact(*upper);
    EXPECT_EQ(upper->y, 816);
    lower->solid = false;
    s.move_down_to_contact(*upper, 50);
    EXPECT_EQ(upper->y, 866);  // nothing solid below: moves its full limit
}

TEST_F(RuntimeTest, KeptScreenStandsStillUntilResumed) {
    struct Counter : Object {
        int frames_run = 0;
        int alarms = 0;
        std::string_view kind() const override { return "Counter"; }
        void on_create() override { alarm[0] = 5; }
        void on_frame() override { ++frames_run; }
        void on_alarm(int) override { ++alarms; }
    };
    Counter* c = nullptr;
    start([&](Screen& s) { c = &s.create<Counter>(0, 0); });
    runner->frames(2);
    // Frames 1 to 3 run on First, the third because the change waits for its end, so the alarm of
    // 5 stands at 2 when the screen is kept. The 20 frames on Second must leave it there.
    rt().goto_screen("Second", true);
    runner->frames(1);  // the change happens at the end of this frame
    EXPECT_EQ(rt().screen().kind(), "Second");
    EXPECT_EQ(rt().kept_kinds(), std::vector<std::string>{"First"});
    runner->frames(20);
    EXPECT_EQ(c->frames_run, 3);
    EXPECT_EQ(c->alarms, 0);
    // Going to a kept screen by name resumes it instead of building it again. The next frame still
    // belongs to Second, so Counter gains nothing until the two frames after it.
    rt().goto_screen("First");
    runner->frames(1);
    EXPECT_EQ(rt().screen().first<Counter>(), c);  // the same object, resumed
    EXPECT_TRUE(rt().kept_kinds().empty());
    runner->frames(2);
    EXPECT_EQ(c->alarms, 1);  // 3 alarm phases before leaving, 2 after resuming
    EXPECT_EQ(c->frames_run, 5);
}

TEST_F(RuntimeTest, PersistentObjectMovesWithThePlayer) {
    start([](Screen& s) {
        s.create<Block>(0, 0).persistent = true;
        s.create<SpecialBlock>(0, 0);
    });
    // Second's builder creates nothing, so an object found there under this id must have been
    // carried over, both by the change and by the restart.
    const ObjectId id = rt().screen().first<Block>()->id();
    rt().goto_screen("Second");
    runner->frames(1);
    EXPECT_EQ(rt().screen().kind(), "Second");
    ASSERT_NE(rt().screen().get(id), nullptr);
    EXPECT_FALSE(rt().screen().exists<SpecialBlock>());
    rt().restart_screen();
    runner->frames(1);
    EXPECT_NE(rt().screen().get(id), nullptr);
}

TEST_F(RuntimeTest, LeaveFiresWhenHeldTouchMovesOut) {
    start([&](Screen& s) { s.create<Recorder>(0, 0, journal, "b"); });
    // All three touches wait for one frame and are handled in order. The press lands on b, the
    // move outside gives leave, and lifting outside then gives no release.
    rt().input(TouchBegan{{10, 10}});
    rt().input(TouchMoved{{150, 10}});
    rt().input(TouchEnded{{150, 10}});
    runner->frames(1);
    Journal touches;
    for (auto& e : journal)
        if (e.find("press") != std::string::npos || e == "b:leave" || e == "b:release") touches.push_back(e);
    EXPECT_EQ(touches, (Journal{"b:press", "b:screen_press", "b:leave"}));
}

TEST_F(RuntimeTest, TheHeldTouchIsFollowedUntilItIsLifted) {
    start([](Screen&) {});
    EXPECT_FALSE(rt().touch_held());
    rt().input(TouchBegan{{10, 500}});
    runner->frames(1);
    EXPECT_TRUE(rt().touch_held());
    rt().input(TouchMoved{{70, 510}});
    runner->frames(1);
    EXPECT_TRUE(rt().touch_held());
    EXPECT_EQ(rt().touch_position().x, 70);
    rt().input(TouchEnded{{90, 510}});
    runner->frames(1);
    EXPECT_FALSE(rt().touch_held());
    // Lifting the touch still updates the position, which stays readable afterwards.
    EXPECT_EQ(rt().touch_position().x, 90);
}

TEST_F(RuntimeTest, EventsAreDeliveredInsideTheNextFrame) {
    struct Listener : Object {
        std::vector<std::string> got;
        std::string_view kind() const override { return "Listener"; }
        void on_event(std::string_view source, const nlohmann::json& data) override {
            got.push_back(std::string(source) + data.value("type", ""));
        }
    };
    Listener* l = nullptr;
    start([&](Screen& s) { l = &s.create<Listener>(0, 0); });
    rt().post_event("ads", {{"type", "loaded"}});
    EXPECT_TRUE(l->got.empty());
    runner->frames(1);
    EXPECT_EQ(l->got, std::vector<std::string>{"adsloaded"});
}

TEST(Rng, SameSeedSameSequenceAndReseedStaysDeterministic) {
    Rng a(42), b(42);
    std::vector<int> va, vb;
    for (int i = 0; i < 50; ++i) {
        // Both generators reseed before the same draw. A new seed taken from a clock or another
        // outside source would let the sequences drift apart from here.
        if (i == 25) { a.reseed(); b.reseed(); }
        va.push_back(a.range(0, 9));
        vb.push_back(b.range(0, 9));
    }
    EXPECT_EQ(va, vb);
    std::vector<int> deck{1, 2, 3, 4, 5, 6};
    a.shuffle(deck);
    // Sorting undoes the shuffle, so this checks that no card was lost or doubled, whatever the
    // order.
    std::sort(deck.begin(), deck.end());
    EXPECT_EQ(deck, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    for (int i = 0; i < 200; ++i) {
        const int v = a.range(3, 5);
        EXPECT_TRUE(v >= 3 && v <= 5);
    }
}

}  // namespace

namespace {

TEST_F(RuntimeTest, AlarmSetByAnotherAlarmCountsFromTheNextPhase) {
    struct Chain : Object {
        std::vector<std::int64_t> second;
        std::string_view kind() const override { return "Chain"; }
        void on_create() override { alarm[0] = 1; }
        void on_alarm(int a) override {
            // Alarm 0 fires in frame 1 and sets alarm 1 while that phase is still running. Frame 1
            // must not count for alarm 1, which runs down in frames 2 and 3; counting at once
            // would make it fire in frame 2.
            if (a == 0) alarm[1] = 2;
            else second.push_back(runtime().frames());
        }
    };
    Chain* c = nullptr;
    start([&](Screen& s) { c = &s.create<Chain>(0, 0); });
    runner->frames(4);
    EXPECT_EQ(c->second, std::vector<std::int64_t>{3});
}

}  // namespace
