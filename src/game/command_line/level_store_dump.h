#pragma once
#include <string>

// `hoardwick map N`: the store of a level as the level scene sets it up (difficulty, colour
// draws, map, rolls), written as a map text file with a describing header.
std::string LevelStoreDump(int level_number);
