/*
 * Keeps the interface's shared state in one object, built on first use and reached through static
 * accessors. Setters replace its parts, reset restores the starting values, and install ties event
 * processing to the start of the engine's frames.
 */
#include "engine/ui/ui_system.h"

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/text_layout_provider.h"

namespace hw {
namespace {

struct UiState {
    glm::vec2 screen{1920.0f, 1080.0f};
    std::shared_ptr<TextLayoutProvider> fallback = std::make_shared<FallbackTextLayout>();
    // Must stay declared after fallback, whose pointer it copies during initialisation.
    std::shared_ptr<TextLayoutProvider> layout = fallback;
    SpriteRegistry sprites;
    EventSystem events;
};

UiState& state() {
    static UiState s;
    return s;
}

}  // namespace

glm::vec2 Ui::screen_size() {
    return state().screen;
}
void Ui::set_screen_size(glm::vec2 pixels) {
    state().screen = pixels;
}

void Ui::set_text_layout(std::shared_ptr<TextLayoutProvider> provider) {
    state().layout = provider ? std::move(provider) : state().fallback;
}

TextLayoutProvider& Ui::text_layout() {
    return *state().layout;
}
SpriteRegistry& Ui::sprites() {
    return state().sprites;
}
EventSystem& Ui::events() {
    return state().events;
}

void Ui::reset() {
    UiState& s = state();
    s.screen = {1920.0f, 1080.0f};
    s.layout = s.fallback;
    s.sprites = SpriteRegistry();
    // Assigned in place, so a reference from events() stays bound to the same object.
    s.events = EventSystem();
}

void Ui::install(Engine& engine) {
    engine.on_frame_begin.push_back([] { Ui::events().process_frame(); });
}

}  // namespace hw
