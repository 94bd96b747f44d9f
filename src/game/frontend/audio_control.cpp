/*
 * Plays the level's sound by three routes. Music is loaded by address into one lazily created
 * source, and once LoadLevelMusic has reported success PlayLoadedMusic starts it and RepeatMusic
 * replays it. Clips held in fields become one-shot objects through AutoDestroySfx, while sounds
 * given by address are loaded first and then get a timed object of their own. The distance
 * variants ask VolumeAt first and play nothing when it returns no volume. The loaded track and its
 * flag are static, so all controllers share them and on_destroy releases them.
 */
#include "game/frontend/audio_control.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/audio/clip_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/random.h"
#include "game/frontend/auto_destroy.h"
#include "game/frontend/auto_destroy_sfx.h"
#include "game/frontend/volume_settings.h"
#include "game/level/game_controller.h"

namespace {

constexpr float kQuietest = 0.1f;
constexpr double kPauseBetweenRepeats = 3.0;

AudioControl::Clip Sound(std::string_view name) {
    return hw::LoadClip("Assets/Sounds/" + std::string(name));
}

std::vector<AudioControl::Clip> Sounds(std::string_view stem) {
    std::vector<AudioControl::Clip> clips;
    for (int i = 1; i <= 4; i++)
        clips.push_back(Sound(std::string(stem) + "_" + std::to_string(i)));
    return clips;
}

bool Muted(std::string_view key) {
    return hw::PlayerPrefs::Instance().GetInt(key) == 1;
}

}  // namespace

namespace {

// Every single clip and the sound it is loaded from: the one list LoadClips and AllClips read.
struct NamedClip {
    std::string_view name;
    // A pointer to member names a field without an instance; `this->*c.clip` then picks that field
    // on the controller at hand.
    AudioControl::Clip AudioControl::*clip;
};

// A new single clip needs a row here; without one LoadClips never fills it and AllClips does not
// return it.
constexpr NamedClip kClips[] = {
    {"clip_crowd_yelling", &AudioControl::clip_crowd_yelling},
    {"clip_alarm_clock", &AudioControl::clip_alarm_clock},
    {"clip_gong", &AudioControl::clip_gong},
    {"clip_punch_miss", &AudioControl::clip_punch_miss},
    {"punch_rattle", &AudioControl::punch_rattle},
    {"pick_up_tp", &AudioControl::pick_up_tp},
    {"cash_register", &AudioControl::cash_register},
    {"speed_boost", &AudioControl::speed_boost},
    {"sfx_throw", &AudioControl::sfx_throw},
    {"times_up", &AudioControl::times_up},
    {"sfx_coins", &AudioControl::sfx_coins},
    {"clapping", &AudioControl::clapping},
    {"flush", &AudioControl::flush},
    {"lose", &AudioControl::lose},
    {"reveal", &AudioControl::reveal},
    {"boss_generic_intro", &AudioControl::boss_generic_intro},
    {"piano_note", &AudioControl::piano_note},
};

}  // namespace

void AudioControl::LoadClips() {
    for (const NamedClip& c : kClips) this->*c.clip = Sound(c.name);
    punches = Sounds("punch");
    male_yells = Sounds("male_yell");
    female_yells = Sounds("female_yell");
}

std::vector<AudioControl::Clip> AudioControl::AllClips() const {
    std::vector<Clip> clips;
    for (const NamedClip& c : kClips) clips.push_back(this->*c.clip);
    for (const auto* list : {&punches, &male_yells, &female_yells})
        clips.insert(clips.end(), list->begin(), list->end());
    return clips;
}

// Level 7 and level -7 both give index 2, because % keeps the sign of the dividend and abs drops
// it.
std::string AudioControl::LevelTrack(int level_number) {
    // |n| mod 5 without overflowing at the smallest int.
    return std::string(songs[static_cast<size_t>(std::abs(level_number % 5))]);
}

std::string AudioControl::MusicAddress(std::string_view track) {
    return "Assets/Music/" + std::string(track) + ".mp3";
}

float AudioControl::FalloffVolume(float distance, float volume_mod) {
    // At 6.5 units the fade is 3.5 / 7 = 0.5, so a volume_mod of 0.8 gives 0.4. The factor comes
    // after the clamp, so one above 1 can push the result above 1.
    return std::clamp((10.0f - distance) / 7.0f, 0.0f, 1.0f) * volume_mod;
}

void AudioControl::start() {
    MusicSource();
}

// Created on first use, so it does not matter whether start or a finished music load needs the
// source first. The mute preference and the music level are read only at that moment.
hw::AudioSourceComponent& AudioControl::MusicSource() {
    if (!source_music) {
        source_music = game_object().add_component<hw::AudioSourceComponent>();
        source_music->set_mute(Muted("music_muted"));
        source_music->set_volume(VolumeSettings::MusicLevel());
    }
    return *source_music;
}

void AudioControl::ReleaseMusic() {
    if (hasLoaded && loadedMusicHandle) {
        // The source lets go of the clip before the shared handle is dropped, so it does not keep
        // the old track.
        if (source_music) source_music->set_clip(nullptr);
        loadedMusicHandle.reset();
    }
    hasLoaded = false;
}

void AudioControl::LoadLevelMusic(std::function<void()> on_loaded) {
    const std::string address = MusicAddress(LevelTrack(GameController::level_number));
    // The repeat routine reads the length of the source's clip, so it must stop before
    // ReleaseMusic sets that clip to null.
    if (_repeat) stop_routine(_repeat);
    _repeat = {};
    ReleaseMusic();
    // Only the latest request answers.
    hw::Audio::get().cancel_load(_musicLoad);
    // The callback uses `this` without a life check; it relies on on_destroy cancelling the load.
    // After a failed load hasLoaded stays false, so PlayLoadedMusic only warns.
    _musicLoad = hw::Audio::get().load_clip(address, [this, address, on_loaded](Clip clip) {
        _musicLoad = {};
        if (!clip) {
            hw::log::error("[AudioControl] Failed to load music at address: " + address);
            return;
        }
        loadedMusicHandle = clip;
        MusicSource().set_clip(clip);
        hasLoaded = true;
        if (on_loaded) on_loaded();
    });
}

void AudioControl::PrefetchLevelMusic(int level_number) {
    hw::Audio::get().prefetch_clip(MusicAddress(LevelTrack(level_number)));
}

void AudioControl::PlayLoadedMusic() {
    if (!hasLoaded || !loadedMusicHandle || !MusicSource().clip()) {
        hw::log::warning("[AudioControl] No music loaded to play.");
        return;
    }
    // A second call must end the earlier routine, or two of them would restart the same source at
    // different times.
    if (_repeat) stop_routine(_repeat);
    // Looping is off because RepeatMusic does the repeating, with its pause between rounds.
    source_music->set_loop(false);
    source_music->play();
    _repeat = start_routine(RepeatMusic());
}

hw::Routine AudioControl::RepeatMusic() {
    while (true) {
        // The wait is the clip's length plus the pause: a 120 second track starts again about 123
        // seconds after its last start.
        co_await hw::wait_seconds(source_music->clip()->length());
        co_await hw::wait_seconds(kPauseBetweenRepeats);
        source_music->play();
    }
}

void AudioControl::on_destroy() {
    // Ended first, so that address loads still under way find their watch expired and do not touch
    // the controller.
    _life.end();
    if (_musicLoad) hw::Audio::get().cancel_load(_musicLoad);
    _musicLoad = {};
    _repeat = {};
    ReleaseMusic();
}

void AudioControl::PlayClipOneShot(Clip clip, float volume, float pitch) {
    if (!scene()) return;
    AutoDestroySfx::PlayOneShot(*scene(), std::move(clip), volume, pitch);
}

void AudioControl::PlayOneShot(Clip AudioControl::*clip, float volume, float pitch) {
    // Without a current controller the call does nothing, so callers need no check of their own.
    if (AudioControl* audio = Instance) audio->PlayClipOneShot(audio->*clip, volume, pitch);
}

// Returns no volume when the callback is unset, when there is no player, or when the result is
// below kQuietest; callers then play nothing.
std::optional<float> AudioControl::VolumeAt(glm::vec3 sound_origin, float volume_mod) {
    const std::optional<glm::vec3> player = player_position ? player_position() : std::nullopt;
    if (!player) {
        hw::log::warning("[AudioControl] No player found");
        return std::nullopt;
    }
    const float volume = FalloffVolume(glm::distance(*player, sound_origin), volume_mod);
    if (volume < kQuietest) return std::nullopt;
    return volume;
}

void AudioControl::PlaySfxDistance(Clip clip, glm::vec3 sound_origin, float volume_mod,
                                   float pitch) {
    if (!clip) return;
    if (auto volume = VolumeAt(sound_origin, volume_mod))
        PlayClipOneShot(std::move(clip), *volume, pitch);
}

void AudioControl::PlayAddressableAudioClipDistance(const std::string& address,
                                                    glm::vec3 sound_origin, float volume_mod,
                                                    float pitch) {
    // The volume is settled before loading, so a sound too far away costs no load. It is the
    // distance at the time of the call that counts, not when the clip arrives.
    if (auto volume = VolumeAt(sound_origin, volume_mod))
        PlayAddressableAudioClip(address, *volume, pitch);
}

void AudioControl::PlayAddressableAudioClip(const std::string& address, float volume, float pitch) {
    hw::Audio::get().load_clip(
        address, [this, life = _life.watch(), address, volume, pitch](Clip clip) {
            // The life check has to come first: scene() goes through `this`, which may be gone by
            // the time the clip arrives.
            if (life.expired() || !scene()) return;
            if (!clip) {
                hw::log::warning("[AddressableAudioPlayer] Failed to load AudioClip at address: " +
                                 address);
                return;
            }
            hw::GameObject* object = scene()->create("OneShotAudio_" + clip->name());
            auto* source = object->add_component<hw::AudioSourceComponent>();
            source->set_clip(clip);
            // The clamp applies before the player's setting: a volume of 1.5 at effects level 0.5
            // plays at 0.5.
            source->set_volume(std::clamp(volume, 0.0f, 1.0f) * VolumeSettings::EffectsLevel());
            source->set_pitch(pitch);
            source->play();
            object->add_component<_AddressableAudioDisposer>()->handle = clip;
            // The source never plays slower than 0.01 of normal speed, so neither does this wait.
            const double speed = std::max(std::fabs(static_cast<double>(pitch)), 0.01);
            // A 2 second clip is removed after 4 seconds at pitch 0.5 and after 1 second at pitch
            // 2. A negative pitch waits as long as its positive twin, and the 0.01 floor rules out
            // a division by zero.
            object->add_component<AutoDestroy>()->DelayedDestroy(
                static_cast<float>(clip->length() / speed));
        });
}

void AudioControl::PlayRandomPunchHit(glm::vec3 sound_origin) {
    // A hit is two layered sounds, a random punch and a rattle at half strength; the rattle is
    // played even when the punch list is empty.
    if (!level_running || !level_running()) return;
    if (!punches.empty()) {
        PlaySfxDistance(
            punches[static_cast<size_t>(hw::Random::Range(0, static_cast<int>(punches.size())))],
            sound_origin, 1.0f, 1.0f);
    }
    PlaySfxDistance(punch_rattle, sound_origin, 0.5f, 1.0f);
}

void AudioControl::PlayRandomMaleYell(glm::vec3 position) {
    // An empty list must stop here, since any index picked below would lie outside it.
    if (male_yells.empty()) return;
    PlaySfxDistance(
        male_yells[static_cast<size_t>(hw::Random::Range(0, static_cast<int>(male_yells.size())))],
        position, 1.0f, 1.0f);
}

void AudioControl::PlayRandomFemaleYell(glm::vec3 position) {
    if (female_yells.empty()) return;
    PlaySfxDistance(female_yells[static_cast<size_t>(
                        hw::Random::Range(0, static_cast<int>(female_yells.size())))],
                    position, 1.0f, 1.0f);
}

void AudioControl::PlayRandomMinionYell(const std::string& sfx, glm::vec3 position) {
    // The upper bound is exclusive for integers, so k is 0 to 3 and the file number 1 to 4.
    const int k = hw::Random::Range(0, 4);
    const float pitch = hw::Random::Range(0.85f, 1.15f);
    PlayAddressableAudioClipDistance(
        "Assets/sfx/boss/" + sfx + "_" + std::to_string(k + 1) + ".mp3", position, 1.0f, pitch);
}
