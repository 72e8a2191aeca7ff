#include "kit/game_state.hpp"

#include "platform/object.hpp"
#include "platform/runtime.hpp"
#include "platform/screen.hpp"

// The runtime holds the record that the game's make_state made, always a GameState.
GameState& state(Runtime& rt) { return static_cast<GameState&>(rt.record()); }
const GameState& state(const Runtime& rt) { return static_cast<const GameState&>(rt.record()); }
GameState& state(const Object& o) { return state(o.screen().runtime()); }
