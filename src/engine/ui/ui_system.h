#pragma once
#include <glm/glm.hpp>
#include <memory>

namespace hw {

class Engine;
class EventSystem;
class SpriteRegistry;
class TextLayoutProvider;

// The process-wide state of the interface: the screen size, the text layout in use, the sprites
// and the event system. install_engine_hooks resets it for every fresh engine; the app then sets
// the screen size from the window and the text layout from the font module.
class Ui {
public:
    static glm::vec2 screen_size();
    static void set_screen_size(glm::vec2 pixels);
    // Null puts back the built-in fallback layout.
    static void set_text_layout(std::shared_ptr<TextLayoutProvider> provider);
    static TextLayoutProvider& text_layout();
    static SpriteRegistry& sprites();
    static EventSystem& events();

    // Fresh state: 1920 x 1080, the fallback layout, no sprites, no pointers or focus.
    static void reset();
    // Runs the event system at the start of every frame (after input collection).
    static void install(Engine& engine);
};

}  // namespace hw
