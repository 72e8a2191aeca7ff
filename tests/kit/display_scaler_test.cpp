// The view fitted to the device: full height on a portrait screen with the width
// following the device, full width on a landscape one, and the window sized to the device.
#include <gtest/gtest.h>

#include "kit/display_scaler.hpp"
#include "kit/game_state.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"

namespace {

class FakeDevice : public Device {
public:
    Vec2 display{640, 1136};
    std::string system = "linux";
    std::vector<Vec2> window_sizes;
    Vec2 display_size() const override { return display; }
    void set_window_size(Vec2 size) override { window_sizes.push_back(size); }
    std::string os() const override { return system; }
    bool network_available() const override { return true; }
    void open_url(std::string_view) override {}
    void show_message(std::string_view) override {}
};

struct DisplayScalerTest : ::testing::Test {
    ServiceRecord record;
    RecordingAudio audio;
    FakeDevice device;
    ScriptedGameServices services{record};
    RecordingAnalytics analytics{record};
    Log log;
    std::unique_ptr<Runtime> rt;

    // Opens a screen of the given size that carries a DisplayScaler.
    Screen& open(double w, double h) {
        Game g;
        g.make_state = [] { return std::make_shared<GameState>(); };
        g.screens["Scaled"] = [w, h](Screen& s) {
            s.width = w;
            s.height = h;
            s.view = {0, 0, w, h};
            s.window = {50, 50, 50};
            s.create<DisplayScaler>(0, 0);
        };
        g.first_screen = "Scaled";
        rt = std::make_unique<Runtime>(Platform{audio, nullptr, device, services, analytics, log}, std::move(g), 1);
        rt->start("Scaled");
        return rt->screen();
    }
};

TEST_F(DisplayScalerTest, PortraitScreensSpanTheHeightAndFollowTheDeviceWidth) {
    struct Case {
        Vec2 device;
        double view_w, view_x, device_aspect;
    };
    const Case cases[] = {
        {{768, 1024}, 852, -106, 0.75},          // 3:4, a tablet: the view reaches past both sides
        {{1080, 1920}, 639, 0.5, 0.5625},        // 9:16: a shade narrower than the screen
        {{640, 1136}, 640, 0, 0.5633802817},
        {{750, 1624}, 524.6305419, 57.6847291, 0.4618226601},  // taller phones crop the sides
    };
    for (const Case& c : cases) {
        device.display = c.device;
        device.window_sizes.clear();
        Screen& s = open(640, 1136);
        EXPECT_NEAR(s.view.w, c.view_w, 1e-6) << c.device.x << "x" << c.device.y;
        EXPECT_NEAR(s.view.x, c.view_x, 1e-6) << c.device.x << "x" << c.device.y;
        EXPECT_DOUBLE_EQ(s.view.h, 1136);
        EXPECT_DOUBLE_EQ(s.view.y, 0);
        EXPECT_EQ(s.window, (Rgb{0, 0, 0}));
        EXPECT_EQ(s.count<DisplayScaler>(), 0) << "it removes itself";
        ASSERT_EQ(device.window_sizes.size(), 1u);
        EXPECT_EQ(device.window_sizes[0].x, c.device.x);
        EXPECT_EQ(device.window_sizes[0].y, c.device.y);

        const GameState& st = rt->state();
        EXPECT_EQ(st.device_w, c.device.x);
        EXPECT_EQ(st.device_h, c.device.y);
        EXPECT_NEAR(st.device_aspect, c.device_aspect, 1e-9);
        EXPECT_EQ(st.game_w, 640);
        EXPECT_EQ(st.game_h, 1136);
        EXPECT_NEAR(st.game_aspect, 0.5633802817, 1e-9);
    }
}

TEST_F(DisplayScalerTest, LandscapeScreensSpanTheWidthAndSquareOnesKeepTheirView) {
    device.display = {1024, 768};
    Screen& wide = open(1136, 640);
    EXPECT_DOUBLE_EQ(wide.view.w, 1136);
    EXPECT_DOUBLE_EQ(wide.view.h, 852);
    EXPECT_DOUBLE_EQ(wide.view.y, -106);
    EXPECT_DOUBLE_EQ(wide.view.x, 0);

    Screen& square = open(800, 800);
    EXPECT_DOUBLE_EQ(square.view.w, 800);
    EXPECT_DOUBLE_EQ(square.view.h, 800);
    EXPECT_DOUBLE_EQ(square.view.x, 0);
    EXPECT_NEAR(rt->state().device_aspect, 1.3333333333, 1e-9);
}

TEST_F(DisplayScalerTest, WindowsDesktopsUseAFixedWindowWhateverTheDisplay) {
    device.system = "windows";
    device.display = {2560, 1440};
    Screen& s = open(640, 1136);
    ASSERT_EQ(device.window_sizes.size(), 1u);
    EXPECT_EQ(device.window_sizes[0].x, 480);
    EXPECT_EQ(device.window_sizes[0].y, 640);
    EXPECT_DOUBLE_EQ(s.view.w, 852);
    EXPECT_DOUBLE_EQ(s.view.x, -106);
}

}  // namespace
