#pragma once
#include <cassert>
#include <cstddef>
#include <vector>

#include "game/mapgen/position_contents.h"

// A rectangular array indexed [x, z]. The store grid is always map_w x map_w, but a grid of
// another size can exist (a loader must be able to notice and repair it).
template <class T>
class Grid2D {
public:
    Grid2D() = default;
    Grid2D(int width, int height, T fill = T{})
        : width_(width), height_(height), cells_(static_cast<std::size_t>(width) * height, fill) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool inside(int x, int z) const { return x >= 0 && z >= 0 && x < width_ && z < height_; }

    T& at(int x, int z) {
        assert(inside(x, z));
        return cells_[static_cast<std::size_t>(x) * height_ + z];
    }
    const T& at(int x, int z) const {
        assert(inside(x, z));
        return cells_[static_cast<std::size_t>(x) * height_ + z];
    }

    void assign(int width, int height, T fill) {
        width_ = width;
        height_ = height;
        cells_.assign(static_cast<std::size_t>(width) * height, fill);
    }

    friend bool operator==(const Grid2D&, const Grid2D&) = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<T> cells_;
};

using MapGrid = Grid2D<position_contents>;
// Style (1 or 2) of the room holding each cell; 0 for walls, doorways and cells of no room.
using RoomStyleGrid = Grid2D<int>;

// Whether (x, z) lies inside the grid and holds this object index.
inline bool HoldsIndex(const MapGrid& map, int x, int z, int32_t index) {
    return map.inside(x, z) && map.at(x, z).obj_index == index;
}
