#pragma once
#include <string_view>

#include "engine/anim/animatable.h"
#include "engine/core/component.h"

namespace hw {

class GameObject;

// Dims and disables a whole subtree: alphas multiply down the hierarchy, and a group that is not
// interactable (or does not block raycasts) makes every widget below it so.
class CanvasGroup : public ComponentOf<CanvasGroup>, public Animatable {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocks_raycasts = true;

    // "alpha".
    float* anim_property(std::string_view name) override;

    // Every enabled group on the object and its ancestors allows interaction.
    static bool allows_interaction(const GameObject& object);
};

}  // namespace hw
