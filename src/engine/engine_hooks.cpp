#include "engine/engine_hooks.h"

#include <memory>

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/asset_loader.h"
#include "engine/platform/text_asset.h"
#include "engine/render/model_template.h"
#include "engine/render/sprite_images.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text/text_engine.h"
#include "engine/ui/ui_input_frame.h"
#include "engine/ui/ui_input_source.h"
#include "engine/ui/ui_system.h"

namespace hw {

void install_engine_hooks(Engine& engine) {
    engine.on_frame_begin.push_back([] { Input::instance().begin_frame(); });
    engine.on_frame_begin.push_back([] { AssetLoader::get().poll(); });
    // The interface reads the frame's input, so its hook follows input collection.
    Ui::reset();
    Ui::install(engine);
    Ui::set_text_layout(std::make_shared<RichTextLayoutProvider>());
    install_ui_input_source();
    install_sprite_loader();
    register_model_reader();
    register_text_reader();
    install_animation_hook(engine);
    Audio::install(engine);
}

void install_ui_input_source() {
    auto source = std::make_shared<UiInputSource>(Input::instance());
    Ui::events().set_source([source](UiInputFrame& frame) {
        source->fill(frame);
        // Typing only while a field is being edited keeps input-method popups out of play.
        Input::instance().set_text_input(Ui::events().editing() != nullptr);
    });
}

}  // namespace hw
