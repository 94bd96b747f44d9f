#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace hw {

// Rate of every synthesised clip.
inline constexpr int kSynthSampleRate = 44100;

// Maps an address such as "Assets/Music/battle - Pit of Fury.mp3" to the file that serves it:
// the same folder and name under the assets root with the extension .sfx (sound recipe),
// .song (note patterns) or .ogg, the first that exists. Unsafe addresses (not under "Assets/",
// "..", ".", empty parts, backslashes) and unserved ones give nullopt.
std::optional<std::filesystem::path> resolve_audio_address(std::string_view address);

// Loads, synthesises or decodes a file by its extension (.sfx, .song, .ogg); the clip is named
// name. nullptr when the file is missing, damaged or silent-empty: the reason is logged, or given
// in `problem` when the caller asks for it to write its own line. A recipe's
// mistakes that still make a sound are always logged.
std::shared_ptr<const AudioClip> load_clip_file(const std::filesystem::path& file,
                                                const std::string& name,
                                                std::string* problem = nullptr);

// The clip at an address, named after the address's file name without its extension. Clips are
// shared while anyone holds them, so a song is rendered once however often it is asked for.
// nullptr after a warning (or with the reason in `problem`, as above) when nothing usable serves
// the address. Safe from any thread.
std::shared_ptr<const AudioClip> LoadClip(std::string_view address, std::string* problem = nullptr);

// The clip at an address while one is in memory, without asking the disk; else nullptr.
// Sound effects (made from .sfx recipes: steps, punches, yells) stay in memory between plays and
// from one scene to the next: the most recently used ones, up to kKeptClipBytes of samples (all
// of the game's fit). Safe from any thread.
std::shared_ptr<const AudioClip> FindLoadedClip(std::string_view address);
inline constexpr size_t kKeptClipBytes = 16u << 20;

// Forgets shared and kept clips, so that the next LoadClip reads the file again.
void clear_clip_cache();

// How .sfx and .song files become clips. By default they are synthesised on every load.
struct ClipSynthesis {
    // Runs nobody hears (headless, screenshots) get silent clips of the sound's length.
    bool silent = false;
    // Syntheses are kept in this folder and read back on later runs; empty keeps none.
    std::filesystem::path disk_cache;
};
// Also forgets shared clips. Audio::reset() restores the default.
void set_clip_synthesis(ClipSynthesis synthesis);

}  // namespace hw
