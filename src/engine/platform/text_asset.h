#pragma once
#include <string>

namespace hw {

// A text file served by the asset loader by its address
// ("Assets/Skins/Prefabs/Hair/hat-cowboy.txt").
struct TextAsset {
    std::string text;
};

void register_text_reader();

}  // namespace hw
