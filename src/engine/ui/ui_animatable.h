#pragma once
#include <string_view>

namespace hw {

// Widget state that animation clips drive: named floats that the next layout and draw list read.
class UiAnimatable {
public:
    virtual ~UiAnimatable() = default;
    // The component's name as clips refer to it ("RectTransform", "Image", "Text", "CanvasGroup").
    virtual std::string_view anim_type_name() const = 0;
    // The float behind a property name, or null for an unknown name.
    virtual float* anim_property(std::string_view name) = 0;
};

}  // namespace hw
