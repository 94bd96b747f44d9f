#pragma once
#include <string>

#include "engine/ui/cloneable.h"
#include "engine/ui/graphic.h"

namespace hw {

// A sprite (or, without one, a plain rectangle) filling its rectangle.
class Image : public CloneableAs<Image, Graphic> {
public:
    enum class Type { Simple, Sliced };

    std::string sprite;
    Type type = Type::Simple;
    // Shrinks the drawn rectangle to the sprite's proportions, centred.
    bool preserve_aspect = false;
    // Shown instead of sprite while set (a selectable's sprite swap).
    std::string state_sprite;

    const std::string& shown_sprite() const { return state_sprite.empty() ? sprite : state_sprite; }
};

}  // namespace hw
