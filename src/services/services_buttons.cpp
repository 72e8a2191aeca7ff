/*
 * Opens one of three views: the online view is an overlay alone, while the other two are first
 * shown by the services and become overlays only if the services keep views.
 */
#include "services/services_buttons.hpp"

#include "platform/device.hpp"
#include "platform/runtime.hpp"
#include "platform/services.hpp"
#include "services/services_views.hpp"

void open_services_view(Runtime& rt, ServicesView view, SignInFirst sign_in) {
    GameServices& services = rt.game_services();
    if (sign_in == SignInFirst::on_android && rt.device().os() == "android" && !services.signed_in())
        services.sign_in();
    if (view == ServicesView::online) {
        // With no account make_online_view gives null, and nothing opens.
        if (auto v = make_online_view(rt); v && rt.overlays()) rt.overlays()->open(std::move(v));
        return;
    }
    if (view == ServicesView::leaderboards)
        services.show_leaderboards();
    else
        services.show_achievements();
    if (!services.keeps_views() || !rt.overlays()) return;
    rt.overlays()->open(view == ServicesView::leaderboards ? make_leaderboards_view(rt) : make_achievements_view(rt));
    // make_name_offer gives null once the name has been offered.
    if (view == ServicesView::leaderboards)
        if (auto offer = make_name_offer(rt)) rt.overlays()->open(std::move(offer));
}
