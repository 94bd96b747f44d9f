#pragma once
#include "engine/core/component.h"

// Gives its object one uniform scale in the running game and another while a scene is edited.
class ConditionalScale : public hw::ComponentOf<ConditionalScale> {
public:
    float editorScale = 1;
    float runtimeScale = 1;

    void awake() override;
    void ApplyEditorScale();
};
