#pragma once
#include <array>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source_component.h"
#include "engine/core/component.h"
#include "engine/core/instance.h"

// The level scene's sound controller: the level music, one-shot effects, effects that fade with
// distance from the player and sounds loaded by address.
class AudioControl : public hw::ComponentOf<AudioControl>, public hw::HasInstance<AudioControl> {
public:
    using Clip = std::shared_ptr<const hw::AudioClip>;

    // Set on the template (LoadClips); other controllers play them through PlayOneShot.
    Clip clip_crowd_yelling, clip_alarm_clock, clip_gong, clip_punch_miss, punch_rattle;
    std::vector<Clip> punches, male_yells, female_yells;
    Clip pick_up_tp, cash_register, speed_boost, sfx_throw, times_up, sfx_coins, clapping, flush,
        lose, reveal, boss_generic_intro, piano_note;

    static constexpr std::array<std::string_view, 5> songs = {
        "battle - Pit of Fury", "battle - Crush the Chaos", "battle - Battleborn Chaos (v2)",
        "battle - Pit of Fury (v2)", "battle - Battleborn Chaos"};

    // The level's view of its play, set by the level controller: the player character's position
    // (none without a player) and whether the level is RUNNING (unset: not running).
    std::function<std::optional<glm::vec3>()> player_position;
    std::function<bool()> level_running;

    hw::AudioSourceComponent* source_music = nullptr;
    // The loaded level track (held until it is replaced or the level scene goes).
    static inline Clip loadedMusicHandle;
    static inline bool hasLoaded = false;

    // Fills every clip from "Assets/Sounds/" + its name (punches: punch_1 to punch_4, and so on).
    void LoadClips();
    // Every clip LoadClips sets, the arrays' clips included.
    std::vector<Clip> AllClips() const;

    static std::string LevelTrack(int level_number);
    static std::string MusicAddress(std::string_view track);
    // clamp((10 - distance) / 7, 0, 1) * volume_mod: full within 3 units, silent from 10 on.
    static float FalloffVolume(float distance, float volume_mod);

    // Loads the track of GameController::level_number; on_loaded runs in a later frame once it is
    // ready, never when the load fails.
    void LoadLevelMusic(std::function<void()> on_loaded);
    // Starts reading the level's track while the store is set up, so that LoadLevelMusic finds
    // it ready and the intro does not wait for it.
    static void PrefetchLevelMusic(int level_number);
    // Plays the loaded track, then again 3 s after each end, until the level scene goes.
    void PlayLoadedMusic();

    void PlayClipOneShot(Clip clip, float volume, float pitch);
    // One of the clips above on the level's controller, when there is one:
    //   AudioControl::PlayOneShot(&AudioControl::clip_gong, 0.666f, 1.0f);
    static void PlayOneShot(Clip AudioControl::*clip, float volume, float pitch);
    void PlaySfxDistance(Clip clip, glm::vec3 sound_origin, float volume_mod, float pitch);
    // Sounds by address ignore "sfx_muted".
    void PlayAddressableAudioClip(const std::string& address, float volume, float pitch);
    void PlayAddressableAudioClipDistance(const std::string& address, glm::vec3 sound_origin,
                                          float volume_mod, float pitch);

    // Only while the level is running.
    void PlayRandomPunchHit(glm::vec3 sound_origin);
    void PlayRandomMaleYell(glm::vec3 position);
    void PlayRandomFemaleYell(glm::vec3 position);
    // One of four variants "Assets/sfx/boss/" + sfx + "_1.mp3" to "_4.mp3" at a random pitch.
    void PlayRandomMinionYell(const std::string& sfx, glm::vec3 position);

    void start() override;
    void on_destroy() override;

    // Holds a sound loaded by address while its object lives; removing the object lets it go.
    class _AddressableAudioDisposer : public hw::ComponentOf<_AddressableAudioDisposer> {
    public:
        Clip handle;
        void on_destroy() override { handle.reset(); }
    };

private:
    // Tells callbacks that outlive the controller that it has gone; a copy is a new controller.
    class Life {
    public:
        Life() = default;
        Life(const Life&) {}
        Life& operator=(const Life&) = delete;
        std::weak_ptr<bool> watch() const { return alive_; }
        void end() { alive_.reset(); }

    private:
        std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    };

    hw::AudioSourceComponent& MusicSource();
    std::optional<float> VolumeAt(glm::vec3 sound_origin, float volume_mod);
    void ReleaseMusic();
    hw::Routine RepeatMusic();

    hw::RoutineHandle _repeat;
    hw::ClipLoad _musicLoad;
    Life _life;
};
