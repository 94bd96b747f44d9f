#include "engine/platform/process_clock.h"

#include <chrono>

namespace hw {
namespace {

using Clock = std::chrono::steady_clock;
// Set during static initialisation, before main.
const Clock::time_point g_start = Clock::now();

}  // namespace

double seconds_since_start() {
    return std::chrono::duration<double>(Clock::now() - g_start).count();
}

}  // namespace hw
