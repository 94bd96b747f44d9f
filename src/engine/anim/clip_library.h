#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/animation_clip.h"

namespace hw {

// Clips by name: those built in code and added here, else Animations/<name>.clip under the
// assets root (engine/platform/resources.h), read once and shared. A name may hold folders
// ("boss/stomp") but no "..", no leading '/', no backslash. A missing or unreadable clip is logged
// once and gives null.
class ClipLibrary {
public:
    static std::shared_ptr<const AnimationClip> get(std::string_view name);
    // A clip built in code; it replaces any clip of the same name.
    static void add(AnimationClip clip);
    // Forgets every clip (a fresh process state for tests).
    static void reset();

    static bool valid_name(std::string_view name);
    static std::filesystem::path path_for(std::string_view name);
};

}  // namespace hw
