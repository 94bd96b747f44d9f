#include <cstdio>
#include <string>
#include <vector>

#include "app/run.h"
#include "build_id.h"
#include "game/frontend/launch_options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = LaunchOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "hoardwick: %s\n\n%s", error.c_str(), LaunchOptions::Usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(LaunchOptions::Usage().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("hoardwick %s\n", HW_BUILD);
        return 0;
    }
    LaunchOptions::Current() = *options;
    return RunGame(*options);
}
