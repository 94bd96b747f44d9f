#pragma once
#include <glm/vec4.hpp>
#include <vector>

namespace hw {
class GameObject;
class Scene;
}  // namespace hw

// What the camera sees beyond the store's outer walls: a car park round the store, cars parked
// in some of its bays. It is only ever seen: nothing in play stands on it or bumps into it, and a
// run that draws nothing builds none of it.
class StoreSurroundings {
public:
    // Share of the bays that hold a car.
    static constexpr float kBaysTaken = 0.45f;

    // The car park round a store of `map_w` cells a side (cell centres 0 to map_w - 1): the
    // wing of `car_park` (drawn for a store of 30 cells centred on its origin) turned four times
    // about the store's centre, `parked_car` in bays picked by `seed`, so a store parks the same
    // cars every time, the fascia along the outside of the walls in `fascia`. One mesh per square
    // of the ground plan, under `parent` (at the origin); none when the run draws nothing.
    static std::vector<hw::GameObject*> Build(hw::Scene& scene, hw::GameObject& parent,
                                              const hw::GameObject& car_park,
                                              const hw::GameObject& parked_car, int map_w,
                                              unsigned seed, glm::vec4 fascia);
};
