#pragma once
#include "engine/core/component.h"

// Removes its object after a delay (the roll-collect particle effect, sounds by address).
class AutoDestroy : public hw::ComponentOf<AutoDestroy> {
public:
    void DelayedDestroy(float delay);

private:
    hw::Routine DestroyAfter(float delay);
};
