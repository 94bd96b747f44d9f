/*
 * Plays a haptic as a gamepad rumble: the preference and device checks come first, then RumbleFor
 * turns the pulse from PulseFor into motor strengths and a duration.
 */
#include "game/frontend/vibration_manager.h"

#include "engine/input/input.h"
#include "engine/platform/player_prefs.h"
#include "game/level/pc_detector.h"

void VibrationManager::TriggerHaptic(HapticType type) {
    if (hw::PlayerPrefs::Instance().GetInt("vibrations") == 0) return;
    if (!PcDetector::IsPlayingOnPC()) return;
    hw::Input& input = hw::Input::instance();
    if (!input.gamepad_connected()) return;
    const Rumble r = RumbleFor(type);
    input.rumble(r.low, r.high, r.ms);
}

VibrationManager::Pulse VibrationManager::PulseFor(HapticType type) {
    switch (type) {
        case HapticType::Light:
            return {20, 40};
        case HapticType::Medium:
            return {40, 120};
        case HapticType::Heavy:
            return {80, 255};
        case HapticType::Rigid:
            return {30, 200};
        case HapticType::Soft:
            return {30, 60};
    }
    return {40, 100};
}

VibrationManager::Rumble VibrationManager::RumbleFor(HapticType type) {
    const Pulse p = PulseFor(type);
    // Medium, for example, has amplitude 120 and 40 ms, so both motors run at 120 / 255 = 0.47 for
    // 40 + 30 = 70 ms.
    const float strength = static_cast<float>(p.amplitude) / 255.0f;
    return {strength, strength, p.ms + kSpinUpMs};
}
