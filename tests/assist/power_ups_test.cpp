// The power-up buttons of a timer game: the touch rule, what each power-up does and
// costs, the Popper's collapse of a column, and the way to the shop on an empty stock.
#include "assist/hint_finder.hpp"
#include "assist/power_up_buttons.hpp"
#include "assist/shop_redirect.hpp"
#include "build_settings.hpp"
#include "core/indicators.hpp"
#include "core/slots.hpp"
#include "core/timer_refill.hpp"
#include "kit/save_files.hpp"
#include "screens/shop/shop_screen.hpp"
#include "support/game_fixture.hpp"

namespace {

constexpr int R = settings::kFrameRate;

class PowerUpTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        start_game(1);
        st().pu_freezer = st().pu_booster = st().pu_popper = 3;
    }

    template <class T>
    T& button() { return *screen().first<T>(); }
    template <class T>
    void tap_button() {
        const Vec2 c = button<T>().centre();
        tap(c.x, c.y);
    }
    void tap_chip(int column, int row) {
        const Vec2 c = chip_at(column, row)->centre();
        tap(c.x, c.y);
    }
    // The value a key of section "u" of "cu.ini" holds on disk now.
    std::string saved(const char* key) {
        return FileStorage(data_dir, runner->log()).read(kUnlockFile).get_string("u", key, "");
    }
    nlohmann::json achievements() { return runner->dump()["services"]["achievements"]; }
};

TEST_F(PowerUpTest, PoppedChipLetsItsColumnFallAndMerge) {
    struct Case {
        const char* what;
        std::vector<int> column;  // column 3, bottom first
        int row;                  // the chip popped
        int multi;
        std::vector<int> after;
        long long score;
    };
    const Case cases[] = {
        {"8, 2, 4: the 4 comes to rest on the 8", {2, 0, 1}, 2, 1, {2, 1}, 0},
        {"4, 2, 4: the 4s merge into an 8 on the floor", {1, 0, 1}, 2, 3, {2}, 8 * 3},
        {"the bottom chip: the whole column falls", {0, 3, 2, 1}, 1, 1, {3, 2, 1}, 0},
        {"2048, 2, 2048: a 2048 is never merged further", {10, 0, 10}, 2, 1, {10, 10}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_game(1);
        st().pu_popper = 3;
        lay({{5}, {}, c.column});
        st().multi = c.multi;
        tap_button<PopperButton>();
        ASSERT_EQ(st().pop, 1);
        const ObjectId popped = chip_at(3, c.row)->id();
        tap_chip(3, c.row);
        EXPECT_EQ(st().pop, 0);
        EXPECT_EQ(st().pid, popped);
        // The popped chip goes with a burst at its place and a pop, never silently.
        bool burst_there = false;
        screen().each<Burst>([&](const Burst& b) { burst_there |= b.x == st().pid2 + 40 && b.y == st().pid3 + 48; });
        EXPECT_TRUE(burst_there);
        EXPECT_NE(runner->dump()["sounds"].dump().find("\"pop\""), std::string::npos);
        EXPECT_EQ(st().pu_popper, 2);
        EXPECT_EQ(saved("pup"), "Mg==");  // saved with the press, before the column settles
        EXPECT_TRUE(board().select.is_zero()) << "the popping press lifts nothing";
        frames_until([&] { return screen().get(popped) == nullptr; });
        EXPECT_EQ(column_levels(3), c.after);
        EXPECT_EQ(st().score, c.score);
        EXPECT_EQ(slot_chip(screen(), 2), chip_at(3, static_cast<int>(c.after.size())));
    }
}

TEST_F(PowerUpTest, ArmedPopperSpinsMarkersInFrontAndDisarmingCostsNothing) {
    lay({{5, 2}, {3}});
    ASSERT_TRUE(screen().exists<HintFinder>());
    const std::string before = saved("pup");
    tap_button<PopperButton>();
    EXPECT_EQ(st().pop, 1);
    EXPECT_FALSE(screen().exists<HintFinder>());
    const int spin = button<PopperButton>().spin;
    frames(1);
    EXPECT_EQ(button<PopperButton>().spin, spin + 1);

    // One marker over each chip's centre, turned by the spin, and nothing drawn after them.
    const auto commands = runner->last_frame().commands();
    std::vector<const DrawCommand*> markers;
    for (const DrawCommand& d : commands)
        if (d.type == DrawCommand::Type::Sprite && d.name == "spr_sparkle") markers.push_back(&d);
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[0]->x, 40 + 40);
    EXPECT_EQ(markers[0]->y, 912 + 48);
    EXPECT_EQ(markers[0]->how.angle, spin + 1);
    EXPECT_EQ(markers.back(), &commands.back());

    tap_button<PopperButton>();
    EXPECT_EQ(st().pop, 0);
    EXPECT_EQ(st().pu_popper, 3);
    EXPECT_EQ(saved("pup"), before);
    EXPECT_TRUE(achievements().empty());
    tap_column(1);  // a board touch does not bring the hint back
    frames(2);
    EXPECT_FALSE(screen().exists<HintFinder>());
}

TEST_F(PowerUpTest, ArmedPopperDrawsAmongTheHudWhileABoardIsDealt) {
    tap_button<PopperButton>();
    frames(1);
    EXPECT_EQ(button<PopperButton>().depth, PopperButton::kArmedDepth);
    lay({});
    screen().create<BoardBuilder>(0, 0);
    frames(1);
    EXPECT_EQ(button<PopperButton>().depth, PowerUpButton::kButtonDepth);
    frames_until([&] { return !screen().exists<BoardBuilder>(); });
    frames(1);
    EXPECT_EQ(button<PopperButton>().depth, PopperButton::kArmedDepth);
}

// A chip still falling in is in no row: a press on it pops nothing, and the refill lands.
TEST_F(PowerUpTest, FallingRefillCannotBePopped) {
    tap_button<PopperButton>();
    owe_refill_into_column_one({0});
    frames_until([&] {
        const TimerRefill* refill = screen().first<TimerRefill>();
        const Chip* chip = refill ? screen().get<Chip>(refill->chip) : nullptr;
        return chip && chip->y > 0;
    });
    const Vec2 falling = screen().get<Chip>(screen().first<TimerRefill>()->chip)->centre();
    tap(falling.x, falling.y);
    frames_until([&] { return !screen().exists<BoardBuilder>(); }, 60);
    EXPECT_EQ(column_levels(1), (std::vector<int>{0, 1}));
    EXPECT_EQ(st().pop, 1);
    EXPECT_EQ(st().pu_popper, 3);
}

// An armed Popper stays armed through a 2048 into the next deal. A chip of that deal
// that happens to pass a row's position at the end of a frame is still falling: a
// press on it pops nothing, and the deal goes on to the end.
TEST_F(PowerUpTest, ChipOfANewDealCannotBePoppedWhileItFalls) {
    tap_button<PopperButton>();
    lay({});
    screen().create<BoardBuilder>(0, 0);
    frames(1);  // the deal
    const BoardBuilder& builder = *screen().first<BoardBuilder>();
    Chip* falling = nullptr;
    frames_until([&] {
        falling = screen().get<Chip>(builder.drops);
        return falling && std::find(geo::kRowTop.begin(), geo::kRowTop.end(), falling->y) != geo::kRowTop.end();
    });
    ASSERT_NE(falling, nullptr);
    const ObjectId id = falling->id();
    tap(falling->centre().x, falling->centre().y);
    EXPECT_NE(screen().get<Chip>(id), nullptr);
    frames_until([&] { return !screen().exists<BoardBuilder>(); }, 400);
    EXPECT_EQ(st().pop, 1);
    EXPECT_EQ(st().pu_popper, 3);
    long long sum = 0;
    screen().each<Chip>([&](Chip& c) { sum += 1LL << (c.level + 1); });
    EXPECT_EQ(sum, 2048);
}

TEST_F(PowerUpTest, FreezerStopsTheClockForFiveSecondsAndIsRefusedWhileFrozen) {
    st().time = 12;
    const Vec2 at = button<FreezerButton>().centre();
    rt().input(TouchBegan{at});
    frames(1);
    rt().input(TouchEnded{at});  // the freeze starts with this release

    // The seconds are drawn cyan in exactly the 5 x R frames of the freeze, and the clock
    // stands still through them.
    auto seconds_cyan = [&] {
        for (const DrawCommand& d : runner->last_frame().commands())
            if (d.type == DrawCommand::Type::Text && d.x == geo::kSecondsX && d.y == geo::kSecondsY)
                return d.colour == Rgb{0, 229, 255};
        ADD_FAILURE() << "no seconds drawn";
        return false;
    };
    int cyan = 0;
    for (int f = 0; f < 7 * R; ++f) {
        frames(1);
        if (!seconds_cyan()) break;
        ++cyan;
        ASSERT_EQ(st().time, 12) << "frame " << f;
        if (f == R) {
            tap_button<FreezerButton>();  // during the freeze: nothing, and free
            cyan += 2;
            EXPECT_TRUE(seconds_cyan());
        }
    }
    EXPECT_EQ(cyan, 5 * R);
    EXPECT_EQ(st().freeze, 0);
    EXPECT_EQ(st().pu_freezer, 2);
    EXPECT_EQ(saved("puf"), "Mg==");

    // The clock looks again every 30 frames while frozen, so it ticks within 30 of the end.
    const int until_tick = frames_until([&] { return st().time < 12; }, 60);
    EXPECT_LE(until_tick, 30);
}

TEST_F(PowerUpTest, BoosterAtThirteenSecondsGivesFifteen) {
    st().time = 13;
    tap_button<BoosterButton>();
    EXPECT_EQ(st().time, 15);
    EXPECT_EQ(st().pu_booster, 2);
    EXPECT_EQ(saved("pub"), "Mg==");
    const BoosterBurst* burst = screen().first<BoosterBurst>();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->x, geo::kSecondsX);
    EXPECT_EQ(burst->y, geo::kSecondsY);
    frames(40);
    EXPECT_FALSE(screen().exists<BoosterBurst>());  // faded out after 33 frames
}

TEST_F(PowerUpTest, EachUsePostsTheAchievementWhileServicesAreAvailable) {
    lay({{5, 2}, {3}});
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available ? "available" : "unavailable");
        runner->game_services().is_available = available;
        achievements();  // forget earlier posts
        st().freeze = 0;
        tap_button<FreezerButton>();
        tap_button<BoosterButton>();
        tap_button<PopperButton>();  // arming posts nothing
        tap_chip(1, 2);
        frames(5);
        const auto posts = achievements();
        ASSERT_EQ(posts.size(), available ? 3u : 0u);
        for (const auto& p : posts) {
            EXPECT_EQ(p["id"], settings::kAchPowerUp);
            EXPECT_EQ(p["percent"], 100);
        }
        lay({{5, 2}, {3}});
    }
    EXPECT_EQ(st().pu_freezer, 1);
    EXPECT_EQ(st().pu_booster, 1);
    EXPECT_EQ(st().pu_popper, 1);
}

TEST_F(PowerUpTest, PressIsLostWhenTheTouchLeavesOrABoardIsBeingDealt) {
    const Vec2 c = button<FreezerButton>().centre();
    rt().input(TouchBegan{c});
    frames(1);
    EXPECT_EQ(button<FreezerButton>().draw, 1);
    rt().input(TouchMoved{{c.x + 100, c.y}});
    rt().input(TouchEnded{{c.x + 100, c.y}});
    frames(1);
    EXPECT_EQ(button<FreezerButton>().draw, 0);

    lay({});
    screen().create<BoardBuilder>(0, 0);
    tap_button<FreezerButton>();
    tap_button<BoosterButton>();
    tap_button<PopperButton>();
    EXPECT_EQ(st().freeze, 0);
    EXPECT_EQ(st().pop, 0);
    EXPECT_EQ(st().pu_freezer + st().pu_booster + st().pu_popper, 9);
}

TEST_F(PowerUpTest, EmptyStockOpensTheShopOnItsPowerUpTabAndTheGameWaits) {
    struct Case {
        const char* what;
        std::function<void()> tap;
        int GameState::*stock;
        int pu;  // the power-up the shop centres
    };
    const Case cases[] = {
        {"Freezer", [this] { tap_button<FreezerButton>(); }, &GameState::pu_freezer, 0},
        {"Booster", [this] { tap_button<BoosterButton>(); }, &GameState::pu_booster, 2},
        {"Popper", [this] { tap_button<PopperButton>(); }, &GameState::pu_popper, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_game(1);
        st().*c.stock = 0;
        const ObjectId board_id = board().id();
        const int time = st().time;
        c.tap();
        ASSERT_EQ(screen().kind(), "ShopScreen");
        EXPECT_EQ(rt().kept_kinds(), std::vector<std::string>{"GameScreen"});
        EXPECT_EQ(st().room_prev, "GameScreen");
        EXPECT_EQ(st().*c.stock, 0);
        EXPECT_EQ(st().pop, 0);
        ASSERT_TRUE(screen().exists<ShopRedirect>());
        const ShopController& shop = *screen().first<ShopController>();
        EXPECT_EQ(shop.screen_tab, shop::kOffers);
        frames(1);
        EXPECT_EQ(shop.screen_tab, shop::kOffers);
        frames(1);
        EXPECT_EQ(shop.screen_tab, shop::kPowerUpsTab) << "the redirect pressed the power-ups tab";
        EXPECT_EQ(shop.pu, c.pu) << "centred on the power-up that was pressed";
        EXPECT_FALSE(screen().exists<ShopRedirect>());

        frames(3 * R);  // the clock stands still in the shop
        rt().goto_screen("GameScreen");
        frames(1);
        EXPECT_EQ(board().id(), board_id);
        EXPECT_EQ(st().time, time);
    }
}

TEST_F(PowerUpTest, ClassicGameHasNoButtons) {
    start_game(0);
    EXPECT_FALSE(screen().exists<PowerUpButton>());
}

}  // namespace
