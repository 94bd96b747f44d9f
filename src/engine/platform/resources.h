#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hw {

// The folder everything run-time is read from: $HW_ASSETS when set; else an "assets" folder
// beside or one above the executable; else the source tree's assets folder.
std::filesystem::path assets_root();

// Tests point the loaders at their own folder; an empty path restores the search above.
void set_assets_root(const std::filesystem::path& root);

// assets_root() / relative, or nothing (with a warning) when `relative` could leave the assets
// folder or is not a plain name: empty, absolute, holding "..", a backslash or a NUL.
std::optional<std::filesystem::path> safe_asset_path(std::string_view relative);

// Text resources: Load("Translations/french_shop") reads
// assets/Resources/Translations/french_shop.txt. Nothing when the name is refused or the file is
// missing, or (with a warning) not a regular file or larger than kMaxBytes.
class Resources {
public:
    static constexpr std::uintmax_t kMaxBytes = 16u << 20;
    static std::optional<std::string> Load(std::string_view name);
};

}  // namespace hw
