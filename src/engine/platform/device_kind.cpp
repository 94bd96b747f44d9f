/*
 * SDL names the platform, and only the exact text "iOS" counts.
 */
#include "engine/platform/device_kind.h"

#include <string_view>

#include "engine/platform/sdl_library.h"

namespace hw {

bool RunsOnIos() {
    return std::string_view(sdl().GetPlatform()) == "iOS";
}

}  // namespace hw
