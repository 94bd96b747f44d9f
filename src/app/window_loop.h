#pragma once

struct LaunchOptions;

// The game in a window with the real clock, or, with --screenshot, on the virtual clock until the
// requested game time, writing that frame as a PNG. Returns the exit code.
int RunWindowed(const LaunchOptions& options);
