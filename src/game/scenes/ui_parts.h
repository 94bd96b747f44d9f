#pragma once
#include <glm/glm.hpp>
#include <initializer_list>

namespace hw {
class Animation;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace hw

// Small builders the scene builders share for their interface objects.
namespace ui_parts {

constexpr glm::vec2 kTop{0.5f, 1.0f}, kTopLeft{0.0f, 1.0f}, kTopRight{1.0f, 1.0f},
    kCentre{0.5f, 0.5f}, kBottom{0.5f, 0.0f}, kBottomLeft{0.0f, 0.0f}, kBottomRight{1.0f, 0.0f},
    kLeft{0.0f, 0.5f}, kRight{1.0f, 0.5f};

// Clips from the clip library; the first is the default clip.
hw::Animation* AddAnimation(hw::GameObject* object, std::initializer_list<const char*> clips,
                            bool play_automatically);

// An empty child placed with its anchor and pivot at `anchor`.
hw::GameObject* Group(hw::GameObject& parent, const char* name, glm::vec2 anchor,
                      glm::vec2 position, glm::vec2 size);
// A centred, outlined label.
hw::Text* Label(hw::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                glm::vec2 size, float font_size);
// A long text in a window of `size` that scrolls by dragging (PerfectSyncScrollText); top-left
// aligned, without outline. The window is named name + "_scroll", the text's object name.
hw::Text* ScrollingText(hw::GameObject& parent, const char* name, glm::vec2 anchor,
                        glm::vec2 position, glm::vec2 size, float font_size);
// A picture (or a plain rectangle without a sprite) that lets pointers through.
hw::Image* Picture(hw::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, glm::vec4 color);
// A chunky tinted button of the stretchable "button_wide" picture with an outlined BebasNeue
// caption (the child "text"), returned through `caption`.
hw::Button* WideButton(hw::GameObject& parent, const char* name, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, glm::vec4 color, float font_size,
                       hw::Text*& caption);
// A rounded, stretchable panel.
hw::Image* Panel(hw::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size, glm::vec4 color);

}  // namespace ui_parts
