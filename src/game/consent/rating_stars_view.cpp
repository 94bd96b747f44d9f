/*
 * Picks one star index per frame from hover or focus and sets the star images from it.
 */
#include "game/consent/rating_stars_view.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

void RatingStarsView::late_update() {
    // The pointer wins over the keyboard's focus.
    int hovered = -1, focused = -1;
    for (int i = 0; i < static_cast<int>(stars.size()); i++) {
        if (stars[i]->is_hovered()) hovered = i;
        if (stars[i]->shows_focus()) focused = i;
    }
    // With star 2 hovered, stars 0 to 2 are full; with neither, lit is -1 and all are empty.
    const int lit = hovered >= 0 ? hovered : focused;
    for (int i = 0; i < static_cast<int>(stars.size()); i++)
        if (auto* image = stars[i]->game_object().get_component<hw::Image>())
            image->sprite = i <= lit ? spr_full : spr_empty;
}
