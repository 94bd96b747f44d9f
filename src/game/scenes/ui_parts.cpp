/*
 * Assembles the common interface pieces by layering: Group makes a placed child, Label and Picture
 * put a text or an image on it, and the button, panel and scrolling text are built on those and
 * then override some of their settings. A change to a lower builder therefore reaches the ones
 * above it. The returned pointers refer to components attached to objects under the given parent.
 */
#include "game/scenes/ui_parts.h"

#include <algorithm>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builders.h"
#include "game/frontend/perfect_sync_scroll_text.h"

namespace ui_parts {

hw::Animation* AddAnimation(hw::GameObject* object, std::initializer_list<const char*> clips,
                            bool play_automatically) {
    auto* anim = object->add_component<hw::Animation>();
    anim->play_automatically = play_automatically;
    for (const char* clip : clips) anim->add_clip(clip);
    // An empty list has no first element to read, so it leaves the default clip unset.
    if (clips.size() > 0) anim->set_default_clip(*clips.begin());
    return anim;
}

hw::GameObject* Group(hw::GameObject& parent, const char* name, glm::vec2 anchor,
                      glm::vec2 position, glm::vec2 size) {
    return &hw::add_ui_child(parent, name, anchor, position, size)->game_object();
}

hw::Text* Label(hw::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                glm::vec2 size, float font_size) {
    hw::Text* t = Group(parent, name, anchor, position, size)->add_component<hw::Text>();
    t->font_size = font_size;
    t->alignment = hw::TextAlignment::Center;
    t->outline_width = 3.0f;
    // The label ignores pointers so that a press on a caption reaches the button image behind it.
    t->raycast_target = false;
    t->shrink_to_fit = true;
    return t;
}

hw::Button* WideButton(hw::GameObject& parent, const char* name, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, glm::vec4 color, float font_size,
                       hw::Text*& caption) {
    hw::GameObject* b = Group(parent, name, anchor, position, size);
    hw::Image* bg = b->add_component<hw::Image>();
    bg->sprite = "button_wide";
    bg->type = hw::Image::Type::Sliced;
    bg->color = color;
    // The caption keeps off the border: a longer translation shrinks before it reaches it.
    const glm::vec2 inside = size - glm::vec2(std::max(24.0f, size.y * 0.4f), 12.0f);
    // The side margin is 40% of the height but at least 24, so heights up to 60 use 24: a 300 by
    // 100 button leaves the caption 260 by 88, a 300 by 50 one 276 by 38.
    caption = Label(*b, "text", kCentre, {0, 0}, inside, font_size);
    caption->font = "BebasNeue";
    return b->add_component<hw::Button>();
}

hw::Text* ScrollingText(hw::GameObject& parent, const char* name, glm::vec2 anchor,
                        glm::vec2 position, glm::vec2 size, float font_size) {
    const std::string window_name = std::string(name) + "_scroll";
    hw::GameObject* window = Group(parent, window_name.c_str(), anchor, position, size);
    window->add_component<hw::RectMask>();
    // Invisible, but catches the drags over the window's empty part too.
    window->add_component<hw::Image>()->color = {1, 1, 1, 0};
    hw::RectTransform* content = hw::add_ui_child(*window, "scroller", kTop, {0, 0}, size);
    // The content hangs from the window's top edge and spans its width. The width delta must then
    // be zero, or the size given above would be added to the window's width.
    content->set_anchors({0, 1}, {1, 1});
    content->size_delta.x = 0;
    hw::Text* text = Label(content->game_object(), name, kTop, {0, 0}, size, font_size);
    text->game_object().get_component<hw::RectTransform>()->stretch_to_parent();
    // Undoes the centring and outline Label has just set; its raycast setting stays off, so drags
    // land on the window's invisible image.
    text->alignment = hw::TextAlignment::TopLeft;
    text->outline_width = 0.0f;
    // Added last because it takes the window, the content and the text, which must all exist by
    // now.
    window->add_component<PerfectSyncScrollText>(window->get_component<hw::RectTransform>(),
                                                 content, text);
    return text;
}

hw::Image* Picture(hw::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, glm::vec4 color) {
    hw::Image* i = Group(parent, name, anchor, position, size)->add_component<hw::Image>();
    i->color = color;
    i->raycast_target = false;
    return i;
}

hw::Image* Panel(hw::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size, glm::vec4 color) {
    // Picture's raycast setting is kept, so a panel does not stop presses by itself.
    hw::Image* i = Picture(parent, name, anchor, position, size, color);
    i->sprite = "panel";
    i->type = hw::Image::Type::Sliced;
    return i;
}

}  // namespace ui_parts
