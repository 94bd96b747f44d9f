#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/instance.h"

// The music of the menu, character select, how-to-play and shop screens. Scene objects end
// with their scene, so the music itself lives in the audio service's channel "menu_music",
// which belongs to no scene: each menu-side scene holds a MenuMusicPlayer, the first one opens
// the channel and starts the track, and the ones in later scenes find it open and leave it
// playing. The channel closes (track stopped and released) when "4-MainGame" or "99-Intro"
// loads, so the next menu-side scene chooses its track afresh from "curr_level".
class MenuMusicPlayer : public hw::ComponentOf<MenuMusicPlayer>,
                        public hw::HasInstance<MenuMusicPlayer> {
public:
    static constexpr std::array<std::string_view, 3> intro_songs_ = {
        "shop - Abyss of Wrath (v2)", "shop - Abyss of Wrath (v1)", "shop - Eternal Oblivion (v2)"};
    static constexpr const char* kChannel = "menu_music";
    // The menu music's level with the music slider at full.
    static constexpr float kVolume = 0.666f;

    static std::string MenuTrack(int curr_level);
    // The menu music's voice, shared by every menu-side scene (Settings mutes it).
    static hw::AudioSource& source_music();
    static std::shared_ptr<const hw::AudioClip> loadedMusicHandle();
    static bool hasLoaded() { return loadedMusicHandle() != nullptr; }

    void awake() override;
    void start() override;
    void on_destroy() override;

private:
    static hw::AudioChannel& Channel();

    bool _opensChannel = false;
    bool _started = false;
};
