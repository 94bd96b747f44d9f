/*
 * Hands out animation clips by name from one process-wide map, reading and parsing a clip's file
 * the first time its name is asked for. A lookup tries the map first; on a miss the name is
 * validated, turned into a path, read under a size limit, parsed and stored. Clips added from code
 * go into the same map, so they are found before a file is tried.
 */
#include "engine/anim/clip_library.h"

#include <map>

#include "engine/anim/clip_parser.h"
#include "engine/core/log.h"
#include "engine/platform/file_bytes.h"
#include "engine/platform/resources.h"

namespace hw {
namespace {

// Clip files are small text; anything larger is not a clip.
constexpr std::uintmax_t kMaxClipBytes = 4u << 20;

// The transparent comparator lets get() search with a string_view, without building a string for a
// hit.
std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>& clips() {
    static std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> c;
    return c;
}

std::shared_ptr<const AnimationClip> load(const std::string& name) {
    if (!ClipLibrary::valid_name(name)) {
        log::error("Animation clip name \"" + name + "\" is not allowed");
        return nullptr;
    }
    std::filesystem::path path = ClipLibrary::path_for(name);
    FileBytes file = read_file_checked(path, kMaxClipBytes);
    if (!file.bytes) {
        log::error("Animation clip \"" + name + "\" (" + path.string() + ") " + file.problem);
        return nullptr;
    }
    AnimationClip clip = parse_clip(*file.bytes, "Animations/" + name + ".clip");
    if (!clip.name.empty() && clip.name != name)
        log::warning("Animation clip file \"" + name + "\" names itself \"" + clip.name +
                     "\"; it is known as \"" + name + "\"");
    // The name asked for wins over the one in the file, so the clip's name equals its key in the
    // map.
    clip.name = name;
    if (clip.tracks.empty() && clip.events.empty())
        log::warning("Animation clip \"" + name + "\" (" + path.string() +
                     ") moves nothing and sends no event; it plays as a pause");
    return std::make_shared<const AnimationClip>(std::move(clip));
}

}  // namespace

bool ClipLibrary::valid_name(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return false;
    // Checks each part between slashes: "boss/stomp" gives "boss" and "stomp" and passes, while
    // "a//b" gives an empty second part and fails.
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view part =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // A drive letter would make the path absolute on some systems.
    return name.find(':') == std::string_view::npos;
}

std::filesystem::path ClipLibrary::path_for(std::string_view name) {
    return assets_root() / "Animations" / (std::string(name) + ".clip");
}

std::shared_ptr<const AnimationClip> ClipLibrary::get(std::string_view name) {
    auto& c = clips();
    if (auto it = c.find(name); it != c.end()) return it->second;
    std::string key(name);
    // Misses are remembered too, so a missing clip is logged once.
    auto clip = load(key);
    c.emplace(key, clip);
    return clip;
}

void ClipLibrary::add(AnimationClip clip) {
    // Copied first, since the clip is moved from in the next statement. The assignment also
    // overwrites a remembered miss; callers holding the old clip keep it alive through their own
    // pointers.
    std::string name = clip.name;
    clips()[name] = std::make_shared<const AnimationClip>(std::move(clip));
}

void ClipLibrary::reset() {
    clips().clear();
}

}  // namespace hw
