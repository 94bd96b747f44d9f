#pragma once
#include <optional>
#include <string>
#include <vector>

// How the game was started. Read once by main() and then by the game wherever a launch choice
// matters (touch mode, autopilot, report lines).
struct LaunchOptions {
    bool headless = false;
    bool windowed = false;
    bool fullscreen = false;
    bool touch = false;
    bool autopilot = false;
    bool report = false;
    bool frame_stats = false;
    bool help = false;
    bool version = false;
    std::string scene;
    std::optional<double> seconds;
    std::string data_dir;
    std::string screenshot;
    double after_seconds = 3.0;
    int window_width = 1280;
    int window_height = 720;
    std::optional<int> level;
    // A development start of this level: the developer buttons and store editor are shown.
    std::optional<int> dev_level;
    // A map text file whose store every level plays.
    std::string map_file;
    // The autopilot ends the run once a level from this one on has ended (0: the first level).
    int until_level = 0;
    std::optional<unsigned long long> seed;
    // `hoardwick map LEVEL`: print the store of a level as a map text file.
    std::optional<int> map_level;

    // Parses argv; on a bad option returns nothing and fills `error`.
    static std::optional<LaunchOptions> Parse(const std::vector<std::string>& args,
                                              std::string& error);
    static std::string Usage();

    static LaunchOptions& Current();
    static void Reset() { Current() = LaunchOptions{}; }
};
