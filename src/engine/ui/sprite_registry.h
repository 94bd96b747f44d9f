#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/rect.h"

namespace hw {

// Where a sprite's pixels are: a texture, the part of it (uv, 0..1, v down), its size in pixels
// and, for 9-slicing, the unscaled border widths in pixels (left, bottom, right, top).
struct Sprite {
    std::string texture;
    Rect uv{0, 0, 1, 1};
    glm::vec2 size{0.0f};
    glm::vec4 border{0.0f};
    // The colour of every texel of a nine-slice middle that is one flat colour, so the middle
    // can be filled without sampling.
    std::optional<glm::vec4> flat_middle;

    bool has_border() const { return border != glm::vec4(0.0f); }
};

// Sprites by name. A name not yet known is asked of the loader once; the answer, or its absence,
// is kept. Names are resource names: no "..", no absolute paths, no backslashes.
class SpriteRegistry {
public:
    using Loader = std::function<std::optional<Sprite>(const std::string& name)>;

    void set_loader(Loader loader) { loader_ = std::move(loader); }
    void add(const std::string& name, Sprite sprite);
    void remove(std::string_view name);
    // Null for an empty, unsafe or unknown name (logged once per name).
    const Sprite* find(std::string_view name);
    void clear();

    static bool is_safe_name(std::string_view name);

private:
    Loader loader_;
    std::map<std::string, std::optional<Sprite>, std::less<>> sprites_;
};

}  // namespace hw
