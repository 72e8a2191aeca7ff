// The dump's view of a run: frame, screen, kept screens, view, state and objects. The
// backend adds what it recorded: sounds, log and services.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/runtime.hpp"

nlohmann::json describe_run(const Runtime& rt);
