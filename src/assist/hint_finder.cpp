#include "assist/hint_finder.hpp"

#include <nlohmann/json.hpp>

#include "build_settings.hpp"
#include "platform/json_ref.hpp"
#include "platform/screen.hpp"

void HintFinder::on_create() { alarm[kSearchAlarm] = 5 * settings::kFrameRate; }

void HintFinder::on_alarm(int) {}

void HintFinder::describe(nlohmann::json& out) const {
    out["hint"] = hint_column > 0 ? nlohmann::json(hint_column) : json_ref(screen(), hint);
}

void start_hint_finder(Screen& screen) {
    screen.remove_all<HintFinder>();
    screen.create<HintFinder>(0, 0);
}
