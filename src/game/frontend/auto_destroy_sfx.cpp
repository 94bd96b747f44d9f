/*
 * Plays a clip once on an object of its own: PlayOneShot builds the object and starts the sound,
 * and the routine launched by start destroys the object when the source falls silent.
 */
#include "game/frontend/auto_destroy_sfx.h"

#include "engine/platform/player_prefs.h"
#include "game/frontend/volume_settings.h"

void AutoDestroySfx::start() {
    source = game_object().get_component<hw::AudioSourceComponent>();
    start_routine(RemoveWhenSilent());
}

hw::Routine AutoDestroySfx::RemoveWhenSilent() {
    // A missing or destroyed source also ends the loop, so the object does not linger.
    do {
        co_await hw::end_of_frame();
    } while (source && !source->destroyed() && source->is_playing());
    scene()->destroy(&game_object());
}

hw::GameObject* AutoDestroySfx::PlayOneShot(hw::Scene& scene,
                                            std::shared_ptr<const hw::AudioClip> clip, float volume,
                                            float pitch) {
    if (hw::PlayerPrefs::Instance().GetInt("sfx_muted") == 1) return nullptr;
    hw::GameObject* object = scene.create("audio");
    object->add_component<AutoDestroySfx>();
    auto* source = object->add_component<hw::AudioSourceComponent>();
    source->set_clip(std::move(clip));
    // The effects level is read once here; changing it later does not alter this sound.
    source->set_volume(volume * VolumeSettings::EffectsLevel());
    source->set_pitch(pitch);
    source->play();
    return object;
}
