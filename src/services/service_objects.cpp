#include "services/service_objects.hpp"

#include "build_settings.hpp"
#include "platform/device.hpp"
#include "platform/runtime.hpp"
#include "platform/services.hpp"
#include "services/ads.hpp"
#include "services/push.hpp"
#include "services/services_views.hpp"

void AnalyticsService::on_create() {
    const std::string os = runtime().device().os();
    if (os == "windows") {
        remove();
        return;
    }
    persistent = true;
    // Systems other than iOS report under the Android id: one account for every build
    // that is not the iPhone's.
    runtime().analytics().start(os == "ios" ? settings::kTrackingIos : settings::kTrackingAndroid, false);
}

void start_services(Screen& screen) {
    if (screen.exists<AdTimer>()) return;
    // An achievement earned for the first time shows its notice, wherever the player is.
    Runtime& rt = screen.runtime();
    rt.game_services().on_earned([&rt](std::string_view id) {
        if (rt.overlays()) rt.overlays()->open(make_earned_notice(id));
    });
    screen.create<AnalyticsService>(0, 0);
    screen.create<AdService>(0, 0);
    screen.create<TitleAdService>(0, 0);
    screen.create<AdTimer>(0, 0);
    screen.create<ReminderScheduler>(0, 0);
    screen.create<PushHandler>(0, 0);
}
