#pragma once
#include <array>
#include <glm/vec2.hpp>
#include <vector>

// Breadth-first fill over a width x height grid of cells [x, z] from `start`, which the caller
// has already taken. Each reached cell offers its four neighbours in the order of `steps`;
// `take(cell)` is asked once per offer of a cell inside the grid and returns true when the cell
// joins (marking it taken, so that a later offer is refused). Cells join in breadth-first order,
// which callers rely on: the order of the steps and of the caller's scan shapes the store.
class FloodFill {
public:
    using Steps = std::array<glm::ivec2, 4>;
    // +z, -z, +x, -x.
    static constexpr Steps kZFirst = {{{0, 1}, {0, -1}, {1, 0}, {-1, 0}}};
    // +x, -x, +z, -z.
    static constexpr Steps kXFirst = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

    template <class Take>
    static void From(int width, int height, glm::ivec2 start, const Steps& steps, Take&& take) {
        std::vector<glm::ivec2> queue(1, start);
        for (size_t head = 0; head < queue.size(); head++) {
            const glm::ivec2 c = queue[head];
            for (glm::ivec2 step : steps) {
                const glm::ivec2 n = c + step;
                if (n.x < 0 || n.y < 0 || n.x >= width || n.y >= height) continue;
                if (take(n)) queue.push_back(n);
            }
        }
    }
};
