#include "engine/render/gpu_resource.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace hw {
namespace {

std::mutex& released_mutex() {
    static std::mutex m;
    return m;
}
std::vector<uint64_t>& released() {
    static std::vector<uint64_t> ids;
    return ids;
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
