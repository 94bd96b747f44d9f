#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace hw {
class Button;
}

// The five stars of the rating window fill up to the one under the pointer or the focus.
class RatingStarsView : public hw::ComponentOf<RatingStarsView> {
public:
    std::vector<hw::Button*> stars;
    std::string spr_empty = "star_empty", spr_full = "star_full";

    void late_update() override;
};
