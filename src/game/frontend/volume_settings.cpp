/*
 * Keeps the slider levels in the player preferences, where a separate mute flag silences playback
 * without touching the stored level.
 */
#include "game/frontend/volume_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/player_prefs.h"

namespace {

float Level(const char* key) {
    const float v = hw::PlayerPrefs::Instance().GetFloat(key, 1.0f);
    // std::clamp would let NaN through, so a value that is not finite counts as full volume; a
    // stored 1.7 gives 1.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

void Store(const char* key, float level) {
    hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
    prefs.SetFloat(key, std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 1.0f);
    prefs.Save();
}

bool Muted(const char* key) {
    return hw::PlayerPrefs::Instance().GetInt(key) == 1;
}

}  // namespace

float VolumeSettings::MusicLevel() {
    return Level("music_volume");
}

float VolumeSettings::EffectsLevel() {
    return Level("sfx_volume");
}

void VolumeSettings::SetMusicLevel(float level) {
    Store("music_volume", level);
}

void VolumeSettings::SetEffectsLevel(float level) {
    Store("sfx_volume", level);
}

float VolumeSettings::Music() {
    return Muted("music_muted") ? 0.0f : MusicLevel();
}

float VolumeSettings::Effects() {
    return Muted("sfx_muted") ? 0.0f : EffectsLevel();
}
