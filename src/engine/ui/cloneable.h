#pragma once
#include <memory>

#include "engine/core/component.h"

namespace hw {

// ComponentOf for widgets that derive from a shared widget base instead of Component directly.
template <class Derived, class Base>
class CloneableAs : public Base {
public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    unsigned steps() const override { return overridden_steps<Derived>(); }
};

}  // namespace hw
