/*
 * Turns a click into a link index in the neighbouring text and opens that link's id as the
 * address.
 */
#include "game/consent/link_opener.h"

#include "engine/core/game_object.h"
#include "engine/platform/open_url.h"
#include "engine/ui/text.h"

void LinkOpener::on_pointer_click(const hw::PointerEvent& e) {
    const hw::Text* text = game_object().get_component<hw::Text>();
    if (!text) return;
    const int link = text->link_at(e.position);
    if (link >= 0) hw::OpenUrl(text->link_id(link));
}
