/*
 * Drives a headless game for the tests, with its saves in a temporary folder of its own. A runner
 * is made first, then the saves are loaded and the state is adjusted, and only then is a screen
 * started, which sees those values. After that, input is queued and frames are run to let it act,
 * and the board is read back through the chips' positions.
 */
#include "support/game_fixture.hpp"

#include "core/slots.hpp"
#include "kit/save_files.hpp"

#include "support/temp_dir.hpp"

void GameFixture::SetUp() { data_dir = make_temp_dir("stackwell-test"); }

void GameFixture::TearDown() {
    // The runner goes first, so that nothing still uses the folder when it is deleted. The error
    // code keeps a failed deletion from throwing.
    runner.reset();
    std::error_code ec;
    std::filesystem::remove_all(data_dir, ec);
}

void GameFixture::make_runner(std::uint64_t seed) {
    // The lambda copies the path, so it doesn't depend on the fixture.
    const auto dir = data_dir;
    runner = std::make_unique<HeadlessRunner>(
        make_game(), [dir](Log& log) { return std::make_unique<FileStorage>(dir, log); }, seed);
}

void GameFixture::load() {
    load_saves(rt());
    st().tut = tut;
}

void GameFixture::open_game_screen(std::uint64_t seed) {
    make_runner(seed);
    load();
    st().scroll = 1;
    rt().start("GameScreen");
}

void GameFixture::start_game(int timermode, std::uint64_t seed) {
    make_runner(seed);
    load();
    st().timermode = timermode;
    st().scroll = 1;
    rt().start("GameScreen");
    frames_until([&] { return !screen().exists<BoardBuilder>(); });
}

void GameFixture::owe_refill_into_column_one(const std::vector<int>& column_one) {
    lay({column_one, {10}, {10}, {10}, {10}, {5, 4}});
    move_chip(6, 6);
}

void GameFixture::lay(const std::vector<std::vector<int>>& columns) {
    for (int k = 0; k < geo::kColumns; ++k)
        place_column(screen(), k, k < static_cast<int>(columns.size()) ? columns[k] : std::vector<int>{});
    frames(1);  // the removed chips go at the end of the frame
    refresh_slots(screen());
}

void GameFixture::tap(double x, double y) {
    rt().input(TouchBegan{{x, y}});
    frames(1);
    rt().input(TouchEnded{{x, y}});
    frames(1);
}

void GameFixture::move_chip(int from, int to) {
    tap_column(from);
    frames_until([&] { return board().drop == Board::kWaiting; });
    frames(1);  // a player's second tap never comes in the very next frame
    tap_column(to);
    frames_until([&] { return board().select.is_zero() || board().drop == Board::kWaiting; });
}

Chip* GameFixture::chip_at(int column, int row) {
    // Only an exact position matches, so a chip in motion is not found and the result is null.
    // Columns and rows count from 1.
    Chip* found = nullptr;
    screen().each<Chip>([&](Chip& c) {
        if (c.x == geo::kColumnLeft[column - 1] && c.y == geo::kRowTop[row - 1]) found = &c;
    });
    return found;
}

std::vector<int> GameFixture::column_levels(int column) {
    std::vector<int> levels;
    for (int r = 1; r <= geo::kRows; ++r)
        if (Chip* c = chip_at(column, r)) levels.push_back(c->level);
    return levels;
}

int GameFixture::frames_until(const std::function<bool()>& done, int limit) {
    int n = 0;
    while (!done() && n < limit) {
        frames(1);
        ++n;
    }
    // A condition first met on the last allowed frame also fails, since n then equals the limit.
    EXPECT_LT(n, limit) << "condition never came true";
    return n;
}
