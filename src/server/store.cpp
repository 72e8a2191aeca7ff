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
