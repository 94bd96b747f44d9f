#pragma once
#include "engine/platform/temp_dir.h"

namespace hw {

// While it lives, the assets root is the game's assets with every sound and song swapped for a
// short tone, so that a level scene loads in milliseconds instead of synthesising its sounds
// (tests and benchmarks; the scene tests that listen keep the real sounds).
class QuickSoundAssets {
public:
    QuickSoundAssets();
    ~QuickSoundAssets();
    QuickSoundAssets(const QuickSoundAssets&) = delete;
    QuickSoundAssets& operator=(const QuickSoundAssets&) = delete;

private:
    TempDir root_;
};

}  // namespace hw
