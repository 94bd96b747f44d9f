#pragma once
#include <cstdint>
#include <string>

#include "engine/core/component.h"

// Marks a spawned item part: the model address it came from and its instantiation handle, which
// it reports to the catalogue's instance cache when the part goes.
class SkinPrefabInstance : public hw::ComponentOf<SkinPrefabInstance> {
public:
    std::string address;
    uint64_t handle = 0;

    void on_destroy() override;
};
