#include <cstdio>
#include <string>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/run.h"
#include "build_id.h"
#include "game/frontend/launch_options.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Big buffers (sound synthesis, pictures) go back to the system when they are freed instead
    // of staying in the heap for good: a first start that synthesises its sounds stays small.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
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
