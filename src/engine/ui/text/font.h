#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/file_bytes.h"
#include "engine/ui/text/glyph_sdf.h"

struct stbtt_fontinfo;

// One font face (TrueType or OpenType/CFF) read by stb_truetype. Metrics are in em units, so a
// value times the font size in pixels is pixels; y grows downwards from the baseline.
namespace hw {

class Font {
public:
    // Null when the file is missing, not a file, too large or not a font stb_truetype can read
    // safely; `problem` then says why, for the caller's one log line.
    static std::unique_ptr<Font> load(const std::filesystem::path& path, std::string& problem);
    static std::unique_ptr<Font> from_bytes(std::vector<unsigned char> bytes, std::string name,
                                            std::string& problem);
    // A face read from `path` now and set up when it is first asked anything but its name: a run
    // that never sets text in it never checks it (three of the game's seven faces in a headless
    // level). When it cannot be set up then, `on_failure` hears why, and the face is unusable.
    static std::unique_ptr<Font> open(std::filesystem::path path,
                                      std::function<void(const std::string& problem)> on_failure);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    // Unique for the life of the process, so caches never confuse a later font with a freed one.
    std::uint64_t id() const { return id_; }

    // Whether the face could be read (reading a face opened lazily); one that could not has no
    // glyphs and the metrics 0.8/0.2 em.
    bool usable() const;

    // 0 (the missing-glyph box) when the face has no glyph for the code point.
    int glyph_index(char32_t code_point) const;
    bool has_glyph(char32_t code_point) const { return glyph_index(code_point) != 0; }

    float ascent() const { return usable() ? ascent_ : 0.8f; }    // above the baseline, positive
    float descent() const { return usable() ? descent_ : 0.2f; }  // below the baseline, positive
    float line_gap() const { return usable() ? line_gap_ : 0.0f; }
    float advance(int glyph) const;
    float kerning(int left_glyph, int right_glyph) const;
    // The glyph's ink box relative to the pen (y down); none for blank glyphs such as a space.
    struct Box {
        glm::vec2 min;
        glm::vec2 max;
    };
    std::optional<Box> ink_box(int glyph) const;

    // Distance field of a glyph at `px_per_em`, `padding` pixels of field around the outline;
    // `distance_scale` is the value change per pixel of distance. Empty for blank glyphs.
    SdfBitmap render_sdf(int glyph, float px_per_em, int padding, std::uint8_t on_edge,
                         float distance_scale) const;
    // The glyph's outline as segments in pixels at `px_per_em` (y down, origin at the pen), the
    // input of its field; empty for blank glyphs and outlines too large to be real.
    std::vector<OutlineSegment> outline(int glyph, float px_per_em) const;

private:
    Font() = default;
    // Sets the face up from its file's bytes; false (with `problem`) when they are no font
    // stb_truetype can read safely.
    bool init(std::vector<unsigned char> bytes, std::string& problem);
    void read_opened_file();

    std::string name_;
    std::uint64_t id_ = 0;
    std::vector<unsigned char> bytes_;  // stb_truetype reads the face from these in place
    std::unique_ptr<stbtt_fontinfo> info_;
    // The legacy 'kern' pairs, sorted by (left << 16 | right). stb_truetype reads GPOS first
    // and never falls back, but cannot read every GPOS (Open Sans's gives no pairs at all).
    std::vector<std::pair<std::uint32_t, float>> kern_pairs_;
    float em_scale_ = 0;  // font units to em
    float ascent_ = 0;
    float descent_ = 0;
    float line_gap_ = 0;
    // Set up once, at once or from the bytes read at open().
    FileBytes opened_;
    std::function<void(const std::string&)> on_failure_;
    mutable std::once_flag set_up_;
    bool usable_ = false;
};

}  // namespace hw
