#include "engine/engine_hooks.h"

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/asset_loader.h"

namespace hw {

void install_engine_hooks(Engine& engine) {
    engine.on_frame_begin.push_back([] { Input::instance().begin_frame(); });
    engine.on_frame_begin.push_back([] { AssetLoader::get().poll(); });
    install_animation_hook(engine);
}

}  // namespace hw
