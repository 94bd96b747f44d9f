#pragma once

// The music and effects volume sliders' levels (preferences "music_volume", "sfx_volume", 0..1,
// 1 when unset). The mute toggles stay apart: muted is silent, and unmuting brings back the
// slider's level.
class VolumeSettings {
public:
    static float MusicLevel();
    static float EffectsLevel();
    static void SetMusicLevel(float level);
    static void SetEffectsLevel(float level);
    // What a music source or a one-shot effect is played at: 0 while muted, else the level.
    static float Music();
    static float Effects();
};
