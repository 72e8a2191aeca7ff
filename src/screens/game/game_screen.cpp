/*
 * Sets up a new game and offers a way to fill a column by hand. Opening the screen resets the
 * counters of the shared GameState, applies the theme, places the view and creates the objects
 * that run the game; they find one another through the Screen. The view must be placed before
 * BoardBuilder exists, since that object scrolls it to rest.
 */
#include "screens/game/game_screen.hpp"

#include "assist/power_up_buttons.hpp"
#include "core/board.hpp"
#include "core/board_builder.hpp"
#include "core/board_geometry.hpp"
#include "core/chip.hpp"
#include "core/coin_counter.hpp"
#include "core/column_cursor.hpp"
#include "core/indicators.hpp"
#include "core/slots.hpp"
#include "kit/corner_buttons.hpp"
#include "kit/display_scaler.hpp"
#include "kit/game_state.hpp"
#include "kit/slide_backdrop.hpp"
#include "kit/theme.hpp"
#include "platform/runtime.hpp"
#include "services/ads.hpp"

Floor::Floor() {
    solid = true;
    mask = {0, 0, kDesignW, 100};
}

void build_game_screen(Screen& screen) {
    GameState& s = state(screen.runtime());
    screen.create<DisplayScaler>(0, 0);  // the view follows the device's shape
    screen.window = {0, 0, 0};
    s.moves2 = 0;
    apply_theme(screen);
    // The board builder scrolls the view down from one screen height above, where the
    // slide from the title goes on falling past.
    if (s.scroll == 0) {
        screen.view.y = screen.rest_y - screen.height;
        // Only a view that starts above 0 needs the backdrop, which is handed the view's top and
        // the distance from there down to 0. With rest_y 0 and a height of 1000, that is -1000 and
        // 1000.
        if (screen.view.y < 0) screen.create<SlideBackdrop>(0, 0, screen.view.y, -screen.view.y);
    }
    s.score = 0;
    s.pop = 0;

    screen.create<Floor>(0, geo::kFloorY);
    screen.create<Board>(geo::kBoardX, geo::kBoardTop);
    screen.create<ColumnCursor>(0, 0);
    screen.create<HudBar>(0, 0);
    screen.create<ClockDisplay>(geo::kClockX, geo::kClockY);
    screen.create<CoinCounter>(0, 0);
    screen.create<FreezerButton>(power_ups::kFreezerX, power_ups::kButtonY);
    screen.create<PopperButton>(power_ups::kPopperX, power_ups::kButtonY);
    screen.create<BoosterButton>(power_ups::kBoosterX, power_ups::kButtonY);
    screen.create<OptionsButton>(0, 0);
    screen.create<BoardBuilder>(0, 0);
    fetch_video(screen);  // a video ready for the game over's offer
}

void place_column(Screen& screen, int column, const std::vector<int>& levels) {
    screen.each<Chip>([&](Chip& c) {
        if (c.x == geo::kColumnLeft[column]) {
            c.pop = 1;
            c.remove();
        }
    });
    // Levels beyond the number of rows are dropped, and an empty list just leaves the column
    // cleared.
    for (std::size_t r = 0; r < levels.size() && r < geo::kRowTop.size(); ++r)
        screen.create<Chip>(geo::kColumnLeft[column], geo::kRowTop[r], levels[r]);
    // This comes last because the column tops depend on the chips just removed and created.
    refresh_slots(screen);
}
