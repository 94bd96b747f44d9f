/*
 * Builds the font families from a fixed table, then finds them by name. The constructor turns each
 * table entry into up to four faces held in fonts_ and a FontFamily that points at them without
 * owning them. The first family built is the fallback of the later ones and the answer family()
 * gives for an unknown name.
 */
#include "engine/ui/text/font_library.h"

#include <string>

#include "engine/core/log.h"
#include "engine/platform/file_bytes.h"

namespace hw {
namespace {

struct FamilyFiles {
    std::string_view name;
    std::array<std::string_view, 4> files;  // by FontStyle; empty: no such face
    bool capitals_only = false;
};

// The default family must stay first: the constructor hands the front family to later entries as
// their fallback, and default_family() returns it.
constexpr FamilyFiles kFamilies[] = {
    {"OpenSans",
     {"OpenSans-Regular.ttf", "OpenSans-Bold.ttf", "OpenSans-Italic.ttf",
      "OpenSans-BoldItalic.ttf"}},
    {"Lobster", {"Lobster-Regular.otf", "", "", ""}},
    {"BebasNeue", {"", "BebasNeue-Bold.otf", "", ""}, true},
    {"ComicNeue", {"", "ComicNeue-Bold.otf", "", ""}},
};

}  // namespace

FontLibrary::FontLibrary(const std::filesystem::path& fonts_folder) {
    for (const FamilyFiles& entry : kFamilies) {
        std::array<const Font*, 4> faces{};
        for (size_t style = 0; style < faces.size(); style++) {
            if (entry.files[style].empty()) continue;
            const std::string what =
                std::string(entry.files[style]) + " of " + std::string(entry.name);
            // Captures the text by value because the face may be read, and fail, after this loop's
            // strings are gone.
            const auto cannot_read = [what](const std::string& problem) {
                log::warning("fonts: " + what + " " + problem + "; its glyphs come from " +
                             std::string(default_family_name));
            };
            // A missing file or a folder is said at once; the face itself is read when first
            // asked for.
            const std::filesystem::path file = fonts_folder / entry.files[style];
            // With an error code, exists() returns false on a failed lookup instead of throwing,
            // so such a path is logged as missing.
            std::error_code ec;
            const std::string problem = !std::filesystem::exists(file, ec)
                                            ? std::string("is missing")
                                            : not_a_file_problem(file);
            if (!problem.empty()) {
                cannot_read(problem);
                continue;
            }
            auto font = Font::open(file, cannot_read);
            // Take the raw pointer before the move empties font; the Font itself stays put when
            // fonts_ grows.
            faces[style] = font.get();
            fonts_.push_back(std::move(font));
        }
        const FontFamily* fallback = families_.empty() ? nullptr : families_.front().get();
        families_.push_back(std::make_unique<FontFamily>(std::string(entry.name), faces, fallback,
                                                         entry.capitals_only));
    }
}

const FontFamily* FontLibrary::find(std::string_view family_name) const {
    for (const auto& f : families_)
        if (f->name() == family_name) return f.get();
    return nullptr;
}

const FontFamily& FontLibrary::family(std::string_view family_name) const {
    if (const FontFamily* f = find(family_name)) return *f;
    log::warning("fonts: no font family \"" + std::string(family_name) + "\", using " +
                 std::string(default_family_name));
    return default_family();
}

}  // namespace hw
