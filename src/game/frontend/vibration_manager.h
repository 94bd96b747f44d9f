#pragma once

// The five strengths of a haptic pulse.
enum class HapticType { Light = 0, Medium = 1, Heavy = 2, Rigid = 3, Soft = 4 };

// Short haptic pulses when the player allows vibrations (preference "vibrations" not 0). On a
// computer the pulse is a gamepad rumble, given only while a gamepad is connected; touch devices
// have no vibrator backend yet, so there it does nothing.
class VibrationManager {
public:
    // A phone vibrator's one-shot pulse: its length and amplitude (1 to 255).
    struct Pulse {
        int ms;
        int amplitude;
    };
    // Motor strengths 0..1 and how long they run.
    struct Rumble {
        float low;   // low-frequency (heavy) motor
        float high;  // high-frequency (buzzing) motor
        int ms;
    };
    // Gamepad motors take this long to spin up, so a rumble runs this much longer than its pulse.
    static constexpr int kSpinUpMs = 30;

    static void TriggerHaptic(HapticType type);
    // The pulse of a kind; a number outside the five gives 40 ms at 100.
    static Pulse PulseFor(HapticType type);
    // The gamepad's version of a pulse: both motors at the pulse's share of full amplitude.
    static Rumble RumbleFor(HapticType type);
};
