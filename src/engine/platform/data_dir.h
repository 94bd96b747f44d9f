#pragma once
#include <filesystem>

namespace hw {

// The folder for the player's files (preferences, unlocked items): the directory set by
// set_data_dir, else SDL's preference path for "Hoardwick". Created when missing.
std::filesystem::path data_dir();

// The app passes its --data-dir here and tests a temporary folder; an empty path restores the
// default.
void set_data_dir(const std::filesystem::path& dir);

}  // namespace hw
