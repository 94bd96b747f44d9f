/*
 * Runs the engine's real frame loop from code, with the null audio backend and a virtual clock, so
 * that game time moves by a fixed step per frame. The constructor clears the process-wide
 * services, sets the data folder and installs the engine hooks; the destructor clears the same
 * services and lets go of the folder. In between, load brings up a scene and the stepping methods
 * call step_frame until a frame count, a time or a physics step count is reached.
 */
#include "engine/headless/harness.h"

#include "engine/anim/clip_library.h"
#include "engine/audio/audio.h"
#include "engine/engine_hooks.h"
#include "engine/input/input.h"
#include "engine/platform/asset_loader.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/picture_cache.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/random.h"
#include "engine/platform/save_queue.h"
#include "engine/platform/settings.h"
#include "engine/platform/window_mode.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace hw {

void Harness::reset_process_state() {
    Engine::reset();
    AssetLoader::reset();
    SaveQueue::SetInBackground(false);
    PlayerPrefs::ResetInstance();
    Settings::Reset();
    Random::Seed(1);
    Input::instance().reset();
    ClipLibrary::reset();
    PictureCache::Reset();
    WindowMode::SetSwitch({});
    Texture::keep_pixels_after_upload(true);
    // After the engine, whose scene may still stop its sounds on the way out.
    Audio::reset();
}

Harness::Harness(std::filesystem::path data_dir, double frame_time)
    : frame_time_(frame_time), data_dir_(std::move(data_dir)) {
    if (data_dir_.empty()) {
        own_data_dir_ = std::make_unique<TempDir>();
        data_dir_ = own_data_dir_->path();
    }
    // Has to come before the lines below, which set up the fresh engine and audio that this leaves
    // behind.
    reset_process_state();
    set_data_dir(data_dir_);
    Audio::use_backend(AudioBackend::Null);
    install_engine_hooks(engine());
    // Tests push interface frames themselves unless they ask for live input.
    Ui::events().set_source({});
    engine().use_virtual_clock(true);
}

void Harness::live_input() {
    install_ui_input_source();
}

bool Harness::press_button(std::string_view object_name) {
    GameObject* o = scene().find_anywhere(object_name);
    Button* b = o ? o->get_component<Button>() : nullptr;
    if (!b || !b->is_active_and_enabled() || !b->is_interactable()) return false;
    b->press();
    return true;
}

std::optional<std::string> Harness::text_of(std::string_view object_name) const {
    GameObject* o = engine().scene().find_anywhere(object_name);
    Text* t = o ? o->get_component<Text>() : nullptr;
    if (!t) return std::nullopt;
    return t->text;
}

Harness::~Harness() {
    // The body runs before the members are destroyed, so the data folder is already unset when
    // own_data_dir_ goes.
    reset_process_state();
    set_data_dir({});
}

bool Harness::load(const std::string& scene_name) {
    return engine().load_scene_now(scene_name);
}

void Harness::frames(int n) {
    for (int i = 0; i < n; i++) engine().step_frame(frame_time_);
}

void Harness::seconds(double s) {
    // The slack absorbs rounding in the clock: one second at 1/60 ends after 60 frames even if the
    // time then reads a hair under 1.
    double end = engine().time() + s - 1e-9;
    while (engine().time() < end) engine().step_frame(frame_time_);
}

void Harness::physics_steps(int n) {
    uint64_t end = engine().physics_step_count() + static_cast<uint64_t>(n);
    while (engine().physics_step_count() < end) engine().step_frame(frame_time_);
}

}  // namespace hw
