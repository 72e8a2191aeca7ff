// The run-long service objects: the analytics start, both ad networks with their event
// handlers, the video cool-down, the reminder and the push handler. Start-up creates
// them once a run (as does the runner before it opens a screen directly); they are
// persistent, so they go with the player to every screen.
#pragma once

#include "platform/object.hpp"
#include "platform/screen.hpp"

// Starts the analytics client with the tracking id of the device's system; on Windows
// the client is not started and this object removes itself.
class AnalyticsService : public Object {
public:
    std::string_view kind() const override { return "AnalyticsService"; }
    void on_create() override;
};

// Creates every service object on `screen`, unless the run already has them.
void start_services(Screen& screen);
