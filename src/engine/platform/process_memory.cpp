#include "engine/platform/process_memory.h"

#include <sys/resource.h>

namespace hw {

uint64_t peak_resident_bytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    // Linux counts in kibibytes.
    return static_cast<uint64_t>(usage.ru_maxrss) * 1024;
}

}  // namespace hw
