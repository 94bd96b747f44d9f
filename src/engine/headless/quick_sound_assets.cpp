#include "engine/headless/quick_sound_assets.h"

#include <filesystem>
#include <string>

#include "engine/platform/resources.h"

namespace hw {

QuickSoundAssets::QuickSoundAssets() {
    const std::filesystem::path real = assets_root();
    for (const auto& entry : std::filesystem::directory_iterator(real)) {
        const std::string name = entry.path().filename().string();
        if (name == "Sounds" || name == "Music" || name == "sfx") continue;
        std::filesystem::create_directory_symlink(entry.path(), root_ / name);
    }
    // The sound effects, the boss ones and the narration in their folders under sfx too, each a
    // recipe whatever it was (an .ogg recording too). The copies' places are worked out from the
    // names alone: the folders may be links into the real assets.
    for (const char* folder : {"Sounds", "sfx"}) {
        if (!std::filesystem::is_directory(real / folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(real / folder))
            if (entry.is_regular_file())
                TempDir::write(
                    root_.path() / entry.path().lexically_relative(real).replace_extension(".sfx"),
                    "layer sine\n freq 440\n length 0.05\n");
    }
    for (const auto& entry : std::filesystem::directory_iterator(real / "Music"))
        TempDir::write(root_ / "Music" / entry.path().filename(),
                       "tempo 240\ninstrument i\n layer square\npattern p\n i C4\norder p\n");
    set_assets_root(root_.path());
}

QuickSoundAssets::~QuickSoundAssets() {
    set_assets_root({});
}

}  // namespace hw
