#include "game/frontend/vibration_manager.h"

#include "engine/input/input.h"
#include "engine/platform/player_prefs.h"
#include "game/level/pc_detector.h"

void VibrationManager::TriggerHaptic(HapticType type) {
    // The same test the settings toggle uses to show vibrations as enabled.
    if (hw::PlayerPrefs::Instance().GetInt("vibrations") != 1) return;
    if (!PcDetector::IsPlayingOnPC()) return;
    hw::Input& input = hw::Input::instance();
    if (!input.gamepad_connected()) return;
    Rumble r = RumbleFor(type);
    input.rumble(r.low, r.high, r.ms);
}

VibrationManager::Rumble VibrationManager::RumbleFor(HapticType type) {
    // Gamepad motors take a few tens of milliseconds to spin up, so the pulses run somewhat
    // longer than a phone's; the light ones use only the buzzing motor, the soft one only the
    // heavy motor.
    switch (type) {
        case HapticType::Light:
            return {0.0f, 0.25f, 40};
        case HapticType::Medium:
            return {0.45f, 0.45f, 60};
        case HapticType::Heavy:
            return {1.0f, 1.0f, 120};
        case HapticType::Rigid:
            return {0.0f, 0.8f, 50};
        case HapticType::Soft:
            return {0.3f, 0.0f, 60};
    }
    return {0.4f, 0.4f, 60};
}
