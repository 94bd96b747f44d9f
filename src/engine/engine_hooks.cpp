#include "engine/engine_hooks.h"

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/asset_loader.h"
#include "engine/ui/ui_system.h"

namespace hw {

void install_engine_hooks(Engine& engine) {
    engine.on_frame_begin.push_back([] { Input::instance().begin_frame(); });
    engine.on_frame_begin.push_back([] { AssetLoader::get().poll(); });
    // The interface reads the frame's input, so its hook follows input collection.
    Ui::reset();
    Ui::install(engine);
    install_animation_hook(engine);
}

}  // namespace hw
