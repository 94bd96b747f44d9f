#pragma once
#include <string>

// What the game settles once per launch, before any scene starts.
class FastStart {
public:
    // True when the game runs on a computer.
    static inline bool influencer_mode = false;

    // Sets influencer_mode and writes the first-run defaults; each group of defaults is written
    // once, so a player's later change in the settings survives the next launch.
    static void Launch();
    static void WriteFirstRunDefaults(bool on_pc);
    // The scene a plain launch opens: the intro at a computer's first launch (once), then the
    // menu once the player has a character, else the character select.
    static std::string FirstScene();

    static void ResetStatics() { influencer_mode = false; }
};
