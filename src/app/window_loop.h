#pragma once

struct LaunchOptions;
namespace hw {
class FrameStats;
}

// The game in a window with the real clock, or, with --screenshot, on the virtual clock until the
// requested game time, writing that frame as a PNG. Every presented frame goes into `stats`.
// Returns the exit code.
int RunWindowed(const LaunchOptions& options, hw::FrameStats& stats);
