#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_set>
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

// A way of drawing: the shader with the kind of target, blending, depth test and the kinds of
// its textures. A software driver builds machine code for each way the first time it meets it,
// tens of milliseconds each, which stalls the frame that meets it.
struct DrawWay {
    enum class Kind : uint8_t { Mesh, Dynamic, Blit };
    // How a copy between targets stretches: the driver copies one pixel for one, samples
    // whole multiples and smooth stretches each with code of its own.
    enum class Stretch : uint8_t { None, WholeMultiple, Smooth };

    Kind kind = Kind::Mesh;
    std::string program;  // meshes and quads, lines, particles
    DrawTarget target = DrawTarget::Screen;
    bool blend = false;
    bool depth_test = false;
    bool depth_write = false;
    // The program's sampler uniforms in the order their units are given, with their textures.
    std::vector<std::pair<std::string, TextureKind>> textures;
    Stretch stretch = Stretch::None;  // blits
    bool in_rects = false;            // blits limited to rectangles of the target

    bool operator==(const DrawWay&) const = default;
    // The same way into the other kinds of target it may be drawn into.
    std::vector<DrawWay> in_other_targets() const;
    std::string key() const;
};

// The ways the game has drawn, and those it is expected to need soon: each is drawn early,
// invisibly and alone, between frames, so that no frame of play builds several.
class DrawWays {
public:
    // A draw was made this way (and will be again, maybe into the other kind of target).
    void seen(const DrawWay& way);
    // Objects not drawn yet (out of view) that are drawn this way once they come into view.
    void expect(const DrawWay& way);
    // Ways play needs only later (copies at other scales, first effects): after all others.
    void expect_later(const DrawWay& way);
    // The next way expected and not drawn since, taken from the list.
    std::optional<DrawWay> next();
    size_t waiting() const { return soon_.size() + later_.size(); }

private:
    std::unordered_set<std::string> known_;  // drawn, or waiting to be
    std::unordered_set<std::string> drawn_;
    std::deque<DrawWay> soon_, later_;
};

}  // namespace hw
