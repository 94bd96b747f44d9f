#include "engine/headless/quick_sound_assets.h"

#include <filesystem>
#include <string>

#include "engine/platform/resources.h"

namespace hw {

QuickSoundAssets::QuickSoundAssets() {
    const std::filesystem::path real = assets_root();
    for (const auto& entry : std::filesystem::directory_iterator(real)) {
        const std::string name = entry.path().filename().string();
        if (name == "Sounds" || name == "Music") continue;
        std::filesystem::create_directory_symlink(entry.path(), root_ / name);
    }
    for (const auto& entry : std::filesystem::directory_iterator(real / "Sounds"))
        TempDir::write(root_ / "Sounds" / entry.path().filename(),
                       "layer sine\n freq 440\n length 0.05\n");
    for (const auto& entry : std::filesystem::directory_iterator(real / "Music"))
        TempDir::write(root_ / "Music" / entry.path().filename(),
                       "tempo 240\ninstrument i\n layer square\npattern p\n i C4\norder p\n");
    set_assets_root(root_.path());
}

QuickSoundAssets::~QuickSoundAssets() {
    set_assets_root({});
}

}  // namespace hw
