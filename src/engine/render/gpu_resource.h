#pragma once
#include <cstdint>
#include <vector>

namespace hw {

// Meshes, textures and render targets are CPU objects with a process-unique id; the renderer
// uploads them on first use and frees its GPU copy once the object is gone. They can thus be
// created and destroyed without a GL context (headless runs, tests).
uint64_t next_gpu_resource_id();
void release_gpu_resource(uint64_t id);
std::vector<uint64_t> take_released_gpu_resources();

}  // namespace hw
