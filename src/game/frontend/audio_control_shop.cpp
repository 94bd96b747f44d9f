/*
 * Loads the shop's clips by name and hands each one played to AutoDestroySfx, which gives it an
 * object that removes itself. The clip fields are null until LoadClips has run.
 */
#include "game/frontend/audio_control_shop.h"

#include <string>

#include "engine/audio/clip_loader.h"
#include "game/frontend/auto_destroy_sfx.h"

void AudioControlShop::LoadClips() {
    auto sound = [](const char* name) {
        return hw::LoadClip(std::string("Assets/Sounds/") + name);
    };
    begin_game = sound("begin_game");
    mystery_box_appear = sound("mystery_box_appear");
    mystery_box_unlock = sound("mystery_box_unlock");
    sfx_interface = sound("sfx_interface");
    sfx_interface2 = sound("sfx_interface2");
    reveal = sound("reveal");
    sparkle = sound("sparkle");
    preview = sound("preview");
    wrestling_bell = sound("wrestling_bell");
}

void AudioControlShop::PlayClipOneShot(Clip clip, float volume, float pitch) {
    // The sound needs a new object in a scene, so without one the call is dropped.
    if (!scene()) return;
    AutoDestroySfx::PlayOneShot(*scene(), std::move(clip), volume, pitch);
}
