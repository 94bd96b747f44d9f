#pragma once
#include "engine/core/component.h"

namespace hw {

// Clips the drawing and the pointer hits of everything below its object to its rectangle.
class RectMask : public ComponentOf<RectMask> {};

}  // namespace hw
