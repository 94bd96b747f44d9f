#pragma once
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/ui/text/font.h"
#include "engine/ui/text/font_family.h"

// The game's typefaces, read from the fonts folder (assets/Fonts):
//   "OpenSans"   regular, bold, italic, bold italic; the base every other family falls back to
//   "Lobster"    regular
//   "BebasNeue"  bold
//   "ComicNeue"  bold
// A face is read when first asked for; one that cannot be read is logged and its glyphs come
// from Open Sans.
namespace hw {

class FontLibrary {
public:
    static constexpr std::string_view default_family_name = "OpenSans";

    explicit FontLibrary(const std::filesystem::path& fonts_folder);
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Null for a name the library does not hold.
    const FontFamily* find(std::string_view family_name) const;
    // The named family; an unknown name logs a warning and gives the default family.
    const FontFamily& family(std::string_view family_name) const;
    const FontFamily& default_family() const { return *families_.front(); }
    const std::vector<std::unique_ptr<FontFamily>>& families() const { return families_; }

private:
    std::vector<std::unique_ptr<Font>> fonts_;
    std::vector<std::unique_ptr<FontFamily>> families_;  // the default family first
};

}  // namespace hw
