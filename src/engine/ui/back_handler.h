#pragma once
#include <functional>

#include "engine/core/component.h"

namespace hw {

// What Escape or the gamepad's B does on a screen or popup: the topmost active handler in draw
// order takes it.
class BackHandler : public ComponentOf<BackHandler> {
public:
    std::function<void()> on_back;
};

}  // namespace hw
