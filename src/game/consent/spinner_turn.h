#pragma once
#include <string>

#include "engine/core/component.h"

// Turns the busy spinner on the same object: its image steps through the eight turned frames
// of the "spinner_turns" sheet, clockwise, while the object is shown.
class SpinnerTurn : public hw::ComponentOf<SpinnerTurn> {
public:
    static constexpr int kFrames = 8;
    float frames_per_second = 12.0f;

    void update() override;
    // The frame's sprite name.
    static std::string FrameSprite(int frame);

private:
    double _elapsed = 0;
};
