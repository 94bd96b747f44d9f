#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hw {
class AudioClip;
}  // namespace hw

// Sounds the scene builders load stay loaded from one scene to the next, so that the next level
// or a retry does not read or synthesise them again (the clip cache keeps only the sounds played
// most recently, up to its budget; these stay whatever else plays).
class KeptSounds {
public:
    using Clip = std::shared_ptr<const hw::AudioClip>;

    // The clip at the address (see hw::LoadClip), kept until Reset.
    static Clip Load(const std::string& address);
    // Keeps the level's own set of clips, letting go of the set kept before.
    static void KeepLevelSet(std::vector<Clip> clips);
    static void Reset();

private:
    struct Kept {
        std::map<std::string, Clip> by_address;
        std::vector<Clip> level_set;
    };
    static Kept& kept();
};
