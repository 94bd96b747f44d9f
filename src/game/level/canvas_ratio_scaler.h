#pragma once
#include "engine/core/component.h"

// Scales its canvas with the screen's shape, from a tablet's 1.44 to a tall phone's 2.16 and
// beyond (not clamped). The factor multiplies the canvas's usual fit-the-height scale.
class AspectRatioCanvasScaler : public hw::ComponentOf<AspectRatioCanvasScaler> {
public:
    float referenceAspectIphone = 2.16f;
    float referenceAspectIpad = 1.44f;
    float scaleIphone = 1;
    float scaleIpad = 1;

    // The scale factor for a screen of this width / height.
    float ScaleFor(float aspect) const;

    void on_enable() override;
    void update() override;
    void on_disable() override;

private:
    void Apply();
};
