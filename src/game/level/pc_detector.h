#pragma once

// Decides at start-up whether the game runs on a computer, which picks the first-start defaults
// (automatic roll collection and vibrations off, key labels on) and the level styles.
class PcDetector {
public:
    // True on a computer, unless the game was started with --touch to behave as on a touch
    // device. The desktop builds always have a keyboard and a mouse; a phone or tablet port
    // answers here from its own device checks.
    static bool IsPlayingOnPC();
};
