#include "engine/platform/device_kind.h"

#include <SDL.h>

#include <string_view>

namespace hw {

bool RunsOnIos() {
    return std::string_view(SDL_GetPlatform()) == "iOS";
}

}  // namespace hw
