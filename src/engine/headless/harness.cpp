#include "engine/headless/harness.h"

#include "engine/engine_hooks.h"
#include "engine/platform/asset_loader.h"

namespace hw {

Harness::Harness(double frame_time) : frame_time_(frame_time) {
    Engine::reset();
    AssetLoader::reset();
    install_engine_hooks(engine());
    engine().use_virtual_clock(true);
}

Harness::~Harness() {
    Engine::reset();
    AssetLoader::reset();
}

bool Harness::load(const std::string& scene_name) { return engine().load_scene_now(scene_name); }

void Harness::frames(int n) {
    for (int i = 0; i < n; i++) engine().step_frame(frame_time_);
}

void Harness::seconds(double s) {
    double end = engine().time() + s - 1e-9;
    while (engine().time() < end) engine().step_frame(frame_time_);
}

void Harness::physics_steps(int n) {
    uint64_t end = engine().physics_step_count() + static_cast<uint64_t>(n);
    while (engine().physics_step_count() < end) engine().step_frame(frame_time_);
}

}  // namespace hw
