// How the dump writes a reference to an object: its id while it lives, 0 for the plain
// "0" mark, null for none or for an object that has gone.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/screen.hpp"

inline nlohmann::json json_ref(const Screen& screen, ObjectId id) {
    if (id.is_zero()) return 0;
    if (screen.get(id)) return id.value;
    return nullptr;
}

// Whole numbers print without a fraction, so 136.0 reads 136 in the dump.
inline nlohmann::json json_number(double v) {
    if (v == static_cast<double>(static_cast<long long>(v))) return static_cast<long long>(v);
    return v;
}
