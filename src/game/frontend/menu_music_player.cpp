/*
 * Opens the shared music channel in awake() and loads its track in start(), but only in the player
 * that found the channel closed. The callbacks reach the channel through the static Channel() and
 * hold no pointer to the component, so they still work after its scene has ended.
 */
#include "game/frontend/menu_music_player.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "game/frontend/audio_control.h"
#include "game/frontend/volume_settings.h"

namespace {

constexpr double kPauseBetweenRepeats = 10.0;

}  // namespace

std::string MenuMusicPlayer::MenuTrack(int curr_level) {
    // The remainder can be negative, so abs keeps the index from 0 to 2: level 7 gives 1, and so
    // does -7.
    return std::string(intro_songs_[static_cast<size_t>(std::abs(curr_level % 3))]);
}

hw::AudioChannel& MenuMusicPlayer::Channel() {
    return hw::Audio::get().channel(kChannel);
}

hw::AudioSource& MenuMusicPlayer::source_music() {
    return Channel().source();
}

std::shared_ptr<const hw::AudioClip> MenuMusicPlayer::loadedMusicHandle() {
    return Channel().clip();
}

void MenuMusicPlayer::awake() {
    hw::AudioChannel& channel = Channel();
    // Leaves _opensChannel false, which makes start() and on_destroy() do nothing.
    if (channel.is_open()) return;
    channel.open();
    channel.set_scene_listener([](const std::string& scene) {
        if (scene == "4-MainGame" || scene == "99-Intro") Channel().close();
    });
    _opensChannel = true;
}

void MenuMusicPlayer::start() {
    if (!_opensChannel) return;
    _started = true;
    hw::AudioChannel& channel = Channel();
    // With the music level at 0.5 the volume is 0.333.
    channel.source().set_volume(kVolume * VolumeSettings::MusicLevel());
    channel.source().set_mute(hw::PlayerPrefs::Instance().GetInt("music_muted") == 1);
    const std::string address =
        AudioControl::MusicAddress(MenuTrack(hw::PlayerPrefs::Instance().GetInt("curr_level")));
    channel.load(address, [address](std::shared_ptr<const hw::AudioClip> clip) {
        if (!clip) {
            hw::log::error("[AudioControl] Failed to load music at address: " + address);
            return;
        }
        Channel().play_repeating(kPauseBetweenRepeats);
    });
}

void MenuMusicPlayer::on_destroy() {
    // A player removed before it started leaves no music behind to survive.
    if (_opensChannel && !_started) Channel().close();
}
