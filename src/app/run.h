#pragma once

struct LaunchOptions;

// Runs the game as the options say; returns the process exit code.
int RunGame(const LaunchOptions& options);
