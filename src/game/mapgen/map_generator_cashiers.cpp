/*
 * Draws size, direction and rotation once for a group, then draws start cells until every
 * footprint of the group lies on empty cells. A group that fits is written in steps that build on
 * each other: footprints, lanes between neighbours, then a ring around both. As keep_clear cells
 * no longer count as empty, a later group cannot stand on an earlier group's lanes or ring.
 */
#include "game/mapgen/map_generator_cashiers.h"

#include <algorithm>

namespace {
constexpr int kGroups = 3;
constexpr int kAttempts = 1000;
// Distance between main cells; less the footprint's 2 it leaves a lane one cell wide. From x 5 in
// direction (1, 0) with rotation 0, three cashiers cover 5 to 6, 8 to 9 and 11 to 12, with lanes
// at 7 and 10.
constexpr int kSpacing = 3;

bool Contains(const std::vector<glm::ivec2>& cells, glm::ivec2 c) {
    return std::find(cells.begin(), cells.end(), c) != cells.end();
}
}  // namespace

// The main cell is a corner of the block, and rot picks the side the block extends to: from (5,
// 5), rot 0 covers 5 to 6 on both axes and rot 2 covers 4 to 5.
std::vector<glm::ivec2> MapGeneratorCashiers::GetCashierBoundingSquares(int x, int y, int rot) {
    int s, t;
    switch (rot) {
        case 0:
            s = 1, t = 1;
            break;
        case 1:
            s = 1, t = -1;
            break;
        case 2:
            s = -1, t = -1;
            break;
        case 3:
            s = -1, t = 1;
            break;
        default:
            return {{x, y}};
    }
    return {{x, y}, {x + s, y}, {x + s, y + t}, {x, y + t}};
}

void MapGeneratorCashiers::PlaceCashiers(MapGrid& map, LevelRandom& rand) {
    const int lo = 3;
    const int hi = map.width() - 4;
    for (int group = 0; group < kGroups; group++) {
        int count = rand.Next(2, 4);
        glm::ivec2 dir = directions[rand.Next(0, 4)];
        int r = rand.Next(0, 4);

        bool found = false;
        int x = 0, z = 0;
        for (int attempt = 0; attempt < kAttempts && !found; attempt++) {
            x = rand.Next(3, map.width() - 3);
            z = rand.Next(3, map.height() - 3);
            found = true;
            for (int k = 0; k < count && found; k++) {
                int cx = x + kSpacing * k * dir.x;
                int cz = z + kSpacing * k * dir.y;
                // The bounds apply to main cells; a footprint can reach one cell further.
                if (cx < lo || cx > hi || cz < lo || cz > hi) {
                    found = false;
                    break;
                }
                for (glm::ivec2 c : GetCashierBoundingSquares(cx, cz, r))
                    if (!HoldsIndex(map, c.x, c.y, map_object::empty)) found = false;
            }
        }
        // When all attempts fail the group is dropped, so a crowded grid can end up with fewer
        // groups.
        if (!found) continue;

        std::vector<std::vector<glm::ivec2>> footprints;
        std::vector<glm::ivec2> written;
        for (int k = 0; k < count; k++) {
            auto cells =
                GetCashierBoundingSquares(x + kSpacing * k * dir.x, z + kSpacing * k * dir.y, r);
            for (size_t i = 0; i < cells.size(); i++) {
                // Relies on the main cell coming first in the list.
                int32_t index = i == 0 ? map_object::cashier : map_object::cashier_part;
                map.at(cells[i].x, cells[i].y) = position_contents(index, static_cast<uint8_t>(r));
                written.push_back(cells[i]);
            }
            footprints.push_back(std::move(cells));
        }

        // Lanes: the cells between two neighbours stay walkable.
        for (int k = 0; k + 1 < count; k++) {
            for (glm::ivec2 c : footprints[k]) {
                // The footprint cells next to the lane reach it in one step, those behind them in
                // two.
                for (int step = 1; step <= 2; step++) {
                    glm::ivec2 n = c + step * dir;
                    if (HoldsIndex(map, n.x, n.y, map_object::empty) &&
                        !Contains(footprints[k + 1], n)) {
                        map.at(n.x, n.y) = position_contents(map_object::keep_clear, 0);
                        written.push_back(n);
                    }
                }
            }
        }

        // Ring: every cashier stays reachable from all sides.
        for (glm::ivec2 c : written) {
            // Ring cells are not added to written, so the ring stays one cell wide; the diagonal
            // offsets close its corners.
            for (int dx = -1; dx <= 1; dx++) {
                for (int dz = -1; dz <= 1; dz++) {
                    if (dx == 0 && dz == 0) continue;
                    if (HoldsIndex(map, c.x + dx, c.y + dz, map_object::empty))
                        map.at(c.x + dx, c.y + dz) = position_contents(map_object::keep_clear, 0);
                }
            }
        }
    }
}
