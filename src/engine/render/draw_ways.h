#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/render/texture.h"

namespace hw {

// What a software driver (llvmpipe) tells textures apart by when it builds the code of a shader.
struct TextureKind {
    TextureFormat format = TextureFormat::Rgba8;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;
    bool mipmaps = false;
    bool pot_width = true;  // sides that are powers of two
    bool pot_height = true;

    static TextureKind of(const Texture& t);
    bool operator==(const TextureKind&) const = default;
};

// The driver also tells targets apart by their formats: the screen's, and the game's own
// targets with a depth buffer (the world's) or without (the kept picture).
enum class DrawTarget : uint8_t { Screen, Offscreen, OffscreenFlat };

// A way of drawing quads, lines, particles or copies between targets: the shader with the kind
// of target, blending, depth test and the kinds of its textures. A software driver builds machine
// code for each way the first time it meets it, tens of milliseconds each, which stalls the frame
// that meets it.
struct DrawWay {
    enum class Kind : uint8_t { Dynamic, Blit };
    // How a copy between targets stretches: the driver copies one pixel for one, samples
    // whole multiples and smooth stretches each with code of its own.
    enum class Stretch : uint8_t { None, WholeMultiple, Smooth };

    Kind kind = Kind::Dynamic;
    std::string program;  // quads, lines, particles
    DrawTarget target = DrawTarget::Screen;
    bool blend = false;
    bool depth_test = false;
    // The program's sampler uniforms in the order their units are given, with their textures.
    std::vector<std::pair<std::string, TextureKind>> textures;
    Stretch stretch = Stretch::None;  // copies
    bool in_rects = false;            // copies limited to rectangles of the target

    bool operator==(const DrawWay&) const = default;
    std::string key() const;
};

// The ways play meets only a while into a level (copies at each scale of the world, the first
// line or particle), to be drawn early, invisibly and one at a time between frames, unless play
// has drawn them first.
class DrawWays {
public:
    // Play drew this way: it need not be prepared.
    void seen(const DrawWay& way);
    void expect(const DrawWay& way);
    // The next way expected and not drawn yet, taken from the list.
    std::optional<DrawWay> next();
    // Once nothing waits, play need not tell what it draws.
    size_t waiting() const { return expected_.size(); }

private:
    std::unordered_set<std::string> drawn_;
    std::deque<DrawWay> expected_;
};

}  // namespace hw
