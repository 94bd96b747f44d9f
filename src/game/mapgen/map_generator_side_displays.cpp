/*
 * Draws two different patterns, one per room style, and lays them along the walls of the rooms.
 * For each room, ComputePerimeterCells finds the border cells, GetFillRotation turns them to face
 * away from a wall, and GroupIntoEdges joins neighbours with the same facing into edges.
 * ApplyPerimeterWithCoverage then fills a random share of those edges. Rooms are handled in list
 * order on one map and one random sequence, so what an earlier room placed or drew affects the
 * later ones.
 */
#include "game/mapgen/map_generator_side_displays.h"

#include <cmath>
#include <unordered_map>

namespace {
bool IsWall(const MapGrid& map, int x, int z) {
    return HoldsIndex(map, x, z, map_object::wall);
}
bool IsBare(const MapGrid& map, int x, int z) {
    return HoldsIndex(map, x, z, map_object::empty);
}
bool IsShelfValue(int v) {
    return v == 1 || v == 3;
}
}  // namespace

// Unsigned arithmetic lets long patterns wrap without undefined behaviour. The order of values
// counts: {1} hashes to 17 * 31 + 1 = 528, and {3} to 530.
size_t MapGeneratorSideDisplays::IntArrayComparer::operator()(const std::vector<int>& a) const {
    uint32_t hash = 17;
    for (int v : a) hash = hash * 31u + static_cast<uint32_t>(v);
    return hash;
}

// Draws both values again until they differ and at least one is 1 or 3: (0, 2) and (3, 3) are
// refused, (2, 3) is kept. The number of draws therefore varies.
std::pair<int, int> MapGeneratorSideDisplays::PickTwoDistinct(LevelRandom& rand) {
    while (true) {
        int a = rand.Next(0, 5);
        int b = rand.Next(0, 5);
        if (a != b && (IsShelfValue(a) || IsShelfValue(b))) return {a, b};
    }
}

std::vector<int> MapGeneratorSideDisplays::GeneratePattern2(LevelRandom& rand) {
    auto [a, b] = PickTwoDistinct(rand);
    return {a, b};
}
std::vector<int> MapGeneratorSideDisplays::GeneratePattern3(LevelRandom& rand) {
    auto [a, b] = PickTwoDistinct(rand);
    return {a, a, b};
}
std::vector<int> MapGeneratorSideDisplays::GeneratePattern4(LevelRandom& rand) {
    auto [a, b] = PickTwoDistinct(rand);
    return {a, a, a, b};
}
std::vector<int> MapGeneratorSideDisplays::GeneratePattern5(LevelRandom& rand) {
    auto [a, b] = PickTwoDistinct(rand);
    return {a, a, b, b};
}

std::vector<int> MapGeneratorSideDisplays::GenerateRandomPattern(LevelRandom& rand) {
    if (static_cast<float>(rand.NextDouble()) < 0.66f) {
        static constexpr int singles[2] = {1, 3};
        return {singles[rand.Next(0, 2)]};
    }
    // The number picks a shape and is not the length: 4 and 5 both give four values, as {a, a, a,
    // b} and {a, a, b, b}.
    switch (rand.Next(2, 6)) {
        case 2:
            return GeneratePattern2(rand);
        case 3:
            return GeneratePattern3(rand);
        case 4:
            return GeneratePattern4(rand);
        default:
            return GeneratePattern5(rand);
    }
}

std::vector<glm::ivec2> MapGeneratorSideDisplays::ComputePerimeterCells(
    const MapGrid& map, const std::vector<glm::ivec2>& roomCells) {
    std::vector<glm::ivec2> perimeter;
    for (glm::ivec2 c : roomCells) {
        for (glm::ivec2 d : directions) {
            glm::ivec2 n = c + d;
            if (!map.inside(n.x, n.y) || IsWall(map, n.x, n.y) ||
                HoldsIndex(map, n.x, n.y, map_object::doorway)) {
                // The break keeps a cell with several bordering sides from being listed twice.
                // Cells beside a doorway or the map edge pass here, but GetFillRotation drops them
                // unless a wall adjoins them too.
                perimeter.push_back(c);
                break;
            }
        }
    }
    return perimeter;
}

// The first side with a wall and a bare cell opposite wins, in the order z + 1, x + 1, x - 1, z -
// 1. A corner cell with walls at z + 1 and x + 1 gets rotation 1, or 2 if its z - 1 neighbour is
// taken.
MapGeneratorSideDisplays::FillRotation MapGeneratorSideDisplays::GetFillRotation(const MapGrid& map,
                                                                                 int x, int z) {
    if (IsWall(map, x, z + 1) && IsBare(map, x, z - 1)) return {1, 0, -1};
    if (IsWall(map, x + 1, z) && IsBare(map, x - 1, z)) return {2, -1, 0};
    if (IsWall(map, x - 1, z) && IsBare(map, x + 1, z)) return {0, 1, 0};
    if (IsWall(map, x, z - 1) && map.inside(x, z + 1)) {
        if (IsBare(map, x, z + 1)) return {3, 0, 1};
        return {};
    }
    return {};
}

std::vector<std::vector<MapGeneratorSideDisplays::EdgeCandidate>>
MapGeneratorSideDisplays::GroupIntoEdges(const std::vector<EdgeCandidate>& candidates) {
    auto key = [](glm::ivec2 c) {
        // Packs x into the high half and y into the low half. The unsigned cast stops a neighbour
        // at y = -1 from spreading sign bits over x.
        return (static_cast<int64_t>(c.x) << 32) ^ static_cast<uint32_t>(c.y);
    };
    std::unordered_map<int64_t, size_t> byCell;
    for (size_t i = 0; i < candidates.size(); i++) byCell.emplace(key(candidates[i].cell), i);
    std::vector<uint8_t> used(candidates.size(), 0);

    std::vector<std::vector<EdgeCandidate>> edges;
    std::vector<size_t> queue;
    for (size_t start = 0; start < candidates.size(); start++) {
        if (used[start]) continue;
        const int rot = candidates[start].fillRot;
        // Rotations 1 and 3 have their wall along x, so the run is followed in x; 0 and 2 are
        // followed in z.
        const bool alongX = rot == 1 || rot == 3;
        std::vector<EdgeCandidate> edge;
        used[start] = 1;
        queue.assign(1, start);
        // Cells join the edge outward from the first one, not from end to end: starting at x = 5
        // in a run from 3 to 6 gives 5, 4, 6, 3. The pattern is later applied in this order.
        for (size_t head = 0; head < queue.size(); head++) {
            const EdgeCandidate& c = candidates[queue[head]];
            edge.push_back(c);
            const glm::ivec2 next[2] = {
                alongX ? c.cell + glm::ivec2(-1, 0) : c.cell + glm::ivec2(0, -1),
                alongX ? c.cell + glm::ivec2(1, 0) : c.cell + glm::ivec2(0, 1)};
            for (glm::ivec2 n : next) {
                auto it = byCell.find(key(n));
                if (it == byCell.end() || used[it->second] || candidates[it->second].fillRot != rot)
                    continue;
                used[it->second] = 1;
                queue.push_back(it->second);
            }
        }
        edges.push_back(std::move(edge));
    }
    return edges;
}

int MapGeneratorSideDisplays::EdgesToLine(int edges, float coverage) {
    const float product = static_cast<float>(edges) * coverage;
    // In the default rounding mode, 5 edges at 0.5 give 2.5 and so 2, while 3 edges give 1.5 and
    // so 2. One edge at 0.25 gives none.
    return static_cast<int>(std::nearbyint(product));
}

void MapGeneratorSideDisplays::ApplyPerimeterWithCoverage(MapGrid& map,
                                                          const std::vector<glm::ivec2>& perimeter,
                                                          const std::vector<int>& pattern,
                                                          float coverage, LevelRandom& rand) {
    std::vector<EdgeCandidate> candidates;
    for (glm::ivec2 c : perimeter) {
        FillRotation f = GetFillRotation(map, c.x, c.y);
        if (f.rotation < 0) continue;
        candidates.push_back({c, f.rotation, f.front_dx, f.front_dz});
    }
    auto edges = GroupIntoEdges(candidates);
    const int32_t count = static_cast<int32_t>(edges.size());
    // Takes one draw per edge, even for the last, which swaps with itself. The count of draws does
    // not depend on how many edges are then filled.
    for (int32_t i = 0; i < count; i++) std::swap(edges[i], edges[rand.Next(i, count)]);

    const int n = EdgesToLine(count, coverage);
    for (int e = 0; e < n && e < count; e++) {
        size_t k = 0;
        for (const EdgeCandidate& c : edges[e]) {
            // Candidates were chosen before anything was placed, so the cell must be checked
            // again. With walls at z + 1 and x - 1 of (3, 9), a display there reserves (3, 8), and
            // the edge along the x - 1 wall then skips that cell.
            if (map.at(c.cell.x, c.cell.y).obj_index != map_object::empty) continue;
            const bool hasFront = c.fill_collider_x != 0 || c.fill_collider_y != 0;
            const glm::ivec2 front = c.cell + glm::ivec2(c.fill_collider_x, c.fill_collider_y);
            // A front cell already kept clear for another display may be shared.
            if (hasFront && !IsBare(map, front.x, front.y) &&
                !HoldsIndex(map, front.x, front.y, map_object::keep_clear))
                continue;
            map.at(c.cell.x, c.cell.y) =
                position_contents(pattern[k % pattern.size()], static_cast<uint8_t>(c.fillRot));
            // Advances for placed displays only, so a skipped cell does not use up a pattern
            // value.
            k++;
            if (hasFront) map.at(front.x, front.y) = position_contents(map_object::keep_clear, 0);
        }
    }
}

void MapGeneratorSideDisplays::GenerateSideDisplays(MapGrid& map,
                                                    const std::vector<RoomData>& rooms,
                                                    const RoomStyleGrid&, LevelRandom& rand) {
    const std::vector<int> style1Pattern = GenerateRandomPattern(rand);
    std::vector<int> style2Pattern = GenerateRandomPattern(rand);
    // Different patterns are needed for more than looks: coverage is keyed by pattern, so equal
    // ones would share a single entry.
    while (PatternsAreEqual(style2Pattern, style1Pattern))
        style2Pattern = GenerateRandomPattern(rand);

    std::unordered_map<std::vector<int>, float, IntArrayComparer, IntArrayComparer> coverage;
    for (const RoomData& room : rooms) {
        const std::vector<int>& pattern = room.RoomStyle == 1 ? style1Pattern : style2Pattern;
        auto it = coverage.find(pattern);
        // Coverage is drawn when a pattern is first met and reused for later rooms of that style.
        // A draw of 0 gives 0.25, and 0.5 gives 0.5.
        if (it == coverage.end())
            it =
                coverage.emplace(pattern, static_cast<float>(rand.NextDouble() * 0.5 + 0.25)).first;
        ApplyPerimeterWithCoverage(map, ComputePerimeterCells(map, room.RoomCells), pattern,
                                   it->second, rand);
    }
}
