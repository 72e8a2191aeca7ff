// A handle to an object of a screen. Objects refer to each other by id, never by a
// pointer kept across frames: Screen::get returns null once the object is gone.
#pragma once

#include <cstdint>
#include <functional>

struct ObjectId {
    // 0 is the plain "0" mark that some fields hold before anything is assigned;
    // a negative value is "none"; a positive value names an object.
    std::int64_t value = 0;

    static constexpr ObjectId none() { return ObjectId{-1}; }
    constexpr bool is_zero() const { return value == 0; }
    constexpr bool is_none() const { return value < 0; }
    constexpr bool is_object() const { return value > 0; }
    friend constexpr bool operator==(ObjectId, ObjectId) = default;
};

template <>
struct std::hash<ObjectId> {
    std::size_t operator()(ObjectId id) const noexcept { return std::hash<std::int64_t>{}(id.value); }
};
