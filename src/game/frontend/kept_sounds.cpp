/*
 * Owns the kept clips through one function-local static, so they outlive the scenes that use them.
 */
#include "game/frontend/kept_sounds.h"

#include "engine/audio/clip_loader.h"

KeptSounds::Kept& KeptSounds::kept() {
    static Kept k;
    return k;
}

KeptSounds::Clip KeptSounds::Load(const std::string& address) {
    Clip& clip = kept().by_address[address];
    // A null result isn't final: the next call loads again.
    if (!clip) clip = hw::LoadClip(address);
    return clip;
}

void KeptSounds::KeepLevelSet(std::vector<Clip> clips) {
    kept().level_set = std::move(clips);
}

void KeptSounds::Reset() {
    kept() = Kept{};
}
