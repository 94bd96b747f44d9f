#pragma once
#include <functional>

#include "engine/core/component.h"
#include "engine/ui/pointer_handlers.h"

namespace hw {

// Pointer events as callbacks, for objects that need no class of their own. Only the events
// with a callback are taken, so others pass on to the ancestors.
class PointerListener : public ComponentOf<PointerListener> {
public:
    using Callback = std::function<void(const PointerEvent&)>;
    Callback on_down, on_up, on_click, on_enter, on_exit, on_begin_drag, on_drag, on_end_drag,
        on_scroll;
};

}  // namespace hw
