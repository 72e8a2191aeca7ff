#include "services/achievements.hpp"

#include <algorithm>

#include "build_settings.hpp"
#include "core/game_state.hpp"
#include "platform/runtime.hpp"

namespace achievements {

const std::array<Entry, 12>& all() {
    static const std::array<Entry, 12> kAll{{
        {settings::kAchScore10k, "Score 10,000"},
        {settings::kAchScore50k, "Score 50,000"},
        {settings::kAchScore100k, "Score 100,000"},
        {settings::kAchScore150k, "Score 150,000"},
        {settings::kAchScore300k, "Score 300,000"},
        {settings::kAchScore750k, "Score 750,000"},
        {settings::kAch2048, "Coin star"},
        {settings::kAchAllBoards, "Every board"},
        {settings::kAchAllChips, "Every chip set"},
        {settings::kAchAllBackgrounds, "Every background"},
        {settings::kAchShare, "Best score shared"},
        {settings::kAchPowerUp, "Power-up used"},
    }};
    return kAll;
}

void post(Runtime& rt, std::string_view id) {
    GameServices& services = rt.game_services();
    if (services.available()) services.post_achievement(id, 100);
}

void post_game_over(Runtime& rt, long long total, long long best_timer_score) {
    GameServices& services = rt.game_services();
    if (!services.available()) return;
    services.post_score(settings::kLeaderboard, total);
    services.post_score(settings::kLeaderboard, best_timer_score);
    for (std::size_t k = 0; k < kScoreAbove.size(); ++k)
        if (total > kScoreAbove[k]) services.post_achievement(all()[k].id, 100);
}

void post_collections(Runtime& rt, const GameState& s) {
    auto owned = [](const auto& flags, std::size_t count) {
        return std::all_of(flags.begin(), flags.begin() + count, [](int f) { return f == 1; });
    };
    if (owned(s.u_b, 10)) post(rt, settings::kAchAllBoards);
    if (s.u_UE == 1 && owned(s.u_c, 9)) post(rt, settings::kAchAllChips);
    if (owned(s.u_bg, 9)) post(rt, settings::kAchAllBackgrounds);
}

}  // namespace achievements
