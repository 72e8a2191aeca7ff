#include "server/store.hpp"

// A store that keeps no verified games (one written before they came) refuses them
// plainly rather than ranking around them.
namespace {
[[noreturn]] void not_kept() { throw StoreUnavailable("this store keeps no verified games"); }
}  // namespace

std::optional<bool> Store::post_game(const GamePost&) { not_kept(); }
bool Store::ticket_spent(const std::string&) { not_kept(); }
std::optional<std::string> Store::replay(std::int64_t) { not_kept(); }
std::string Store::keep_secret(const std::string&) { not_kept(); }

MovedAccount::Outcome code_outcome(std::int64_t state, std::int64_t expires, std::int64_t now, bool own) {
    if (now >= expires) return MovedAccount::Outcome::expired;
    if (state == static_cast<std::int64_t>(CodeState::spent)) return MovedAccount::Outcome::spent;
    if (state == static_cast<std::int64_t>(CodeState::replaced)) return MovedAccount::Outcome::replaced;
    if (own) return MovedAccount::Outcome::own;
    return MovedAccount::Outcome::moved;
}
