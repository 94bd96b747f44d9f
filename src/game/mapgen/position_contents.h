#pragma once
#include <cstdint>

// One cell of the store grid: which object stands there and how far it is turned.
// At rotation 0 an object has its back toward -x and faces +x; each step is a quarter turn
// clockwise seen from above (+z turns into +x), so the back points to -x, +z, +x, -z.
struct position_contents {
    int32_t obj_index = 0;
    uint8_t obj_rotation = 0;

    position_contents() = default;
    position_contents(int32_t index, uint8_t rotation) : obj_index(index), obj_rotation(rotation) {}

    friend bool operator==(const position_contents&, const position_contents&) = default;
};

// Object indices stored in the grid.
struct map_object {
    static constexpr int32_t empty = 0;
    static constexpr int32_t shelf_two_tone = 1;
    static constexpr int32_t wall = 2;
    static constexpr int32_t shelf_one_tone = 3;
    static constexpr int32_t wall_unit = 4;
    static constexpr int32_t plain_object = 5;
    static constexpr int32_t cashier = 6;
    static constexpr int32_t cashier_part = 7;
    static constexpr int32_t keep_clear = 8;
    static constexpr int32_t doorway = 9;
    static constexpr int32_t display_area_1 = 10;
    static constexpr int32_t display_area_2 = 11;
    static constexpr int32_t wall_poster = 12;
    static constexpr int32_t floor_poster = 13;
    static constexpr int32_t jumbo_poster = 14;
    static constexpr int32_t start_area = 15;
};

// Walkable for characters, rolls and every path search.
inline bool IsFreeIndex(int32_t obj_index) {
    return obj_index == map_object::empty ||
           (obj_index >= map_object::keep_clear && obj_index <= map_object::start_area);
}

inline bool IsShelfIndex(int32_t obj_index) {
    return obj_index == map_object::shelf_two_tone || obj_index == map_object::shelf_one_tone;
}
