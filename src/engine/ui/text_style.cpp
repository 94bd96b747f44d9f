/*
 * Splits an alignment into a horizontal and a vertical fraction, the share of a box's spare space
 * that goes before the text.
 */
#include "engine/ui/text_style.h"

namespace hw {

float horizontal_fraction(TextAlignment a) {
    switch (a) {
        case TextAlignment::TopLeft:
        case TextAlignment::Left:
        case TextAlignment::BottomLeft:
            return 0.0f;
        case TextAlignment::Top:
        case TextAlignment::Center:
        case TextAlignment::Bottom:
            return 0.5f;
        // The three right-hand alignments end here; a new enum value would too, unless it gets its
        // own case.
        default:
            return 1.0f;
    }
}

float vertical_fraction(TextAlignment a) {
    switch (a) {
        case TextAlignment::TopLeft:
        case TextAlignment::Top:
        case TextAlignment::TopRight:
            return 0.0f;
        case TextAlignment::Left:
        case TextAlignment::Center:
        case TextAlignment::Right:
            return 0.5f;
        default:
            return 1.0f;
    }
}

}  // namespace hw
