/*
 * Tells computer from touch device by the launch options' touch flag alone.
 */
#include "game/level/pc_detector.h"

#include "game/frontend/launch_options.h"

bool PcDetector::IsPlayingOnPC() {
    return !LaunchOptions::Current().touch;
}
