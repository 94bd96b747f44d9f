/*
 * Resolves names to sprites through a map that also remembers failures, as entries holding no
 * sprite. Only remove and clear make a later find ask the loader again; add replaces an entry
 * directly. A returned pointer refers into the map and stays valid until its entry is removed or
 * the map is cleared.
 */
#include "engine/ui/sprite_registry.h"

#include "engine/core/log.h"

namespace hw {

bool SpriteRegistry::is_safe_name(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos)
        return false;
    if (name.size() > 1 && name[1] == ':') return false;
    // ".." as a whole path part.
    size_t start = 0;
    // Whole parts are compared, so "a/../b" is refused while "a..b" passes.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

void SpriteRegistry::add(const std::string& name, Sprite sprite) {
    sprites_[name] = std::move(sprite);
}

void SpriteRegistry::remove(std::string_view name) {
    if (auto it = sprites_.find(name); it != sprites_.end()) sprites_.erase(it);
}

const Sprite* SpriteRegistry::find(std::string_view name) {
    if (name.empty()) return nullptr;
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        std::string key(name);
        std::optional<Sprite> loaded;
        if (!is_safe_name(name))
            log::warning("Sprite name refused: \"" + key + "\"");
        else if (loader_)
            loaded = loader_(key);
        // A refused name has already been logged above, so it gets no second warning.
        if (!loaded && is_safe_name(name)) log::warning("Sprite not found: \"" + key + "\"");
        // Failures are stored too; otherwise each later lookup would call the loader and log
        // again.
        it = sprites_.emplace(std::move(key), std::move(loaded)).first;
    }
    return it->second ? &*it->second : nullptr;
}

void SpriteRegistry::clear() {
    sprites_.clear();
}

}  // namespace hw
