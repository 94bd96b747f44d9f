#pragma once

// The five strengths of a haptic pulse.
enum class HapticType { Light = 0, Medium = 1, Heavy = 2, Rigid = 3, Soft = 4 };

// Short haptic pulses when the player allows vibrations (preference "vibrations" 1). On a
// computer the pulse is a gamepad rumble, given only while a gamepad is connected; touch devices
// have no vibrator backend yet, so there it does nothing.
class VibrationManager {
public:
    // Motor strengths 0..1 and how long they run.
    struct Rumble {
        float low;   // low-frequency (heavy) motor
        float high;  // high-frequency (buzzing) motor
        int ms;
    };

    static void TriggerHaptic(HapticType type);
    // The rumble of a pulse; a value outside the five gives a medium-like pulse.
    static Rumble RumbleFor(HapticType type);
};
