// The view fitted to the device: a portrait screen is seen whole on every device, a
// landscape one spans its width, and the window is sized to the device.
#include <gtest/gtest.h>

#include "kit/display_scaler.hpp"
#include "kit/game_state.hpp"
#include "platform/log.hpp"
#include "platform/recorders.hpp"
#include "platform/runtime.hpp"

namespace {

class FakeDevice : public Device {
public:
    Vec2 display{640, 1136};
    SafeInsets insets;
    std::string system = "linux";
    std::vector<Vec2> window_sizes;
    Vec2 display_size() const override { return display; }
    SafeInsets safe_insets() const override { return insets; }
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
        g.fit_display = refit_display;
        rt = std::make_unique<Runtime>(Platform{audio, nullptr, device, services, analytics, log}, std::move(g), 1);
        rt->start("Scaled");
        return rt->screen();
    }
};

TEST_F(DisplayScalerTest, EveryDeviceSeesTheWholePortraitScreen) {
    // A device relatively wider than the screen sees its full height with room beside
    // it; a narrower one its full width, the view grown evenly above and below.
    struct Case {
        const char* device_name;
        Vec2 device;
        View view;
        SafeInsets insets = {};  // the notch and the home indicator, in device pixels
    };
    const Case cases[] = {
        {"3:4 tablet", {768, 1024}, {-106, 0, 852, 1136}},
        {"the screen's own shape", {640, 1136}, {0, 0, 640, 1136}},
        {"9:16", {1080, 1920}, {0, -0.8888888889, 640, 1137.7777777778}},
        {"Pixel 7", {412, 915}, {0, -142.6796116505, 640, 1421.3592233010}},
        {"Galaxy S8", {360, 740}, {0, -89.7777777778, 640, 1315.5555555556}},
        {"iPhone 14 in Safari", {390, 664}, {-13.6144578313, 0, 667.2289156627, 1136}},  // wider: 0.587
        {"iPhone 14 on the home screen", {390, 844}, {0, -124.5128205128, 640, 1385.0256410256}},
        {"a phone turned to landscape", {844, 390}, {-909.2102564103, 0, 2458.4205128205, 1136}},
        // 47 and 34 px of notch and home indicator: 640 units over 390 px make 77.1 and 55.8.
        {"iPhone 14 installed, with its notch", {390, 844}, {0, -135.1794871795, 640, 1385.0256410256}, {47, 34}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device_name);
        device.display = c.device;
        device.insets = c.insets;
        device.window_sizes.clear();
        Screen& s = open(640, 1136);
        EXPECT_NEAR(s.view.x, c.view.x, 1e-6);
        EXPECT_NEAR(s.view.y, c.view.y, 1e-6);
        EXPECT_NEAR(s.view.w, c.view.w, 1e-6);
        EXPECT_NEAR(s.view.h, c.view.h, 1e-6);
        // The whole screen is in view, clear of the notch, and the view has the device's shape.
        const View safe = s.safe_view();
        EXPECT_NEAR(s.inset_top, c.insets.top * s.view.w / c.device.x, 1e-9);
        EXPECT_NEAR(s.inset_bottom, c.insets.bottom * s.view.w / c.device.x, 1e-9);
        EXPECT_LE(safe.x, 0);
        EXPECT_GE(safe.x + safe.w, 640 - 1e-9);
        EXPECT_LE(safe.y, 0);
        EXPECT_GE(safe.y + safe.h, 1136 - 1e-9);
        EXPECT_DOUBLE_EQ(s.rest_y, s.view.y);
        EXPECT_NEAR(s.view.w / s.view.h, c.device.x / c.device.y, 1e-9);
        EXPECT_EQ(s.window, (Rgb{0, 0, 0}));
        EXPECT_EQ(s.count<DisplayScaler>(), 0) << "it removes itself";
        ASSERT_EQ(device.window_sizes.size(), 1u);
        EXPECT_EQ(device.window_sizes[0].x, c.device.x);
        EXPECT_EQ(device.window_sizes[0].y, c.device.y);

        const GameState& st = state(*rt);
        EXPECT_EQ(st.device_w, c.device.x);
        EXPECT_EQ(st.device_h, c.device.y);
        EXPECT_NEAR(st.device_aspect, c.device.x / c.device.y, 1e-9);
        EXPECT_EQ(st.game_w, 640);
        EXPECT_EQ(st.game_h, 1136);
        EXPECT_NEAR(st.game_aspect, 0.5633802817, 1e-9);
    }
}

TEST_F(DisplayScalerTest, TurningTheDeviceRefitsTheScreenAndKeepsItsScroll) {
    device.display = {412, 915};
    Screen& s = open(640, 1136);
    s.view.y -= 300;  // half-way through a scroll-in
    device.display = {768, 1024};
    rt->display_changed();
    EXPECT_NEAR(s.view.x, -106, 1e-6);
    EXPECT_NEAR(s.view.h, 1136, 1e-6);
    EXPECT_NEAR(s.view.y, -300, 1e-6) << "the scroll goes on from where it was";
    EXPECT_EQ(state(*rt).device_w, 768);

    device.display = {412, 915};
    rt->display_changed();
    EXPECT_NEAR(s.view.y, -142.6796116505 - 300, 1e-6);
    EXPECT_NEAR(s.view.w, 640, 1e-6);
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
    EXPECT_NEAR(state(*rt).device_aspect, 1.3333333333, 1e-9);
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
