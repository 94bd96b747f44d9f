#pragma once
#include <functional>

#include "engine/render/bitmap.h"

namespace hw {

class RenderTarget;

// Reads a render target's pixels for code that never sees the renderer (item pictures). Whoever
// draws the frames installs the reader; without one (headless runs) a target reads as a
// transparent picture of its size.
using TargetReader = std::function<Bitmap(const RenderTarget& target)>;
void set_target_reader(TargetReader reader);
Bitmap read_target(const RenderTarget& target);

}  // namespace hw
