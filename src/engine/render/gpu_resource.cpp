#include "engine/render/gpu_resource.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace hw {
namespace {

// Never destroyed: meshes held by process-wide caches are released during static destruction.
std::mutex& released_mutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::vector<uint64_t>& released() {
    static auto* ids = new std::vector<uint64_t>;
    return *ids;
}

}  // namespace

uint64_t next_gpu_resource_id() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

void release_gpu_resource(uint64_t id) {
    std::lock_guard lock(released_mutex());
    released().push_back(id);
}

std::vector<uint64_t> take_released_gpu_resources() {
    std::lock_guard lock(released_mutex());
    return std::exchange(released(), {});
}

}  // namespace hw
