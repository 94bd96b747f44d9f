#pragma once
#include <cstdint>

namespace hw {

// The most memory this process has held resident so far, in bytes (0 where unknown).
uint64_t peak_resident_bytes();

}  // namespace hw
