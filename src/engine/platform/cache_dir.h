#pragma once
#include <filesystem>

namespace hw {

// The folder for files the game can always make again (synthesised sounds):
// $XDG_CACHE_HOME/hoardwick, else ~/.cache/hoardwick; empty when neither can be told.
std::filesystem::path cache_dir();

}  // namespace hw
