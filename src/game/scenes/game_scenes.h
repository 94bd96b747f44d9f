#pragma once
#include <string>

// Registers every scene builder of the game with the engine.
void RegisterGameScenes();
// The scene a plain start opens.
std::string StartupSceneName();
