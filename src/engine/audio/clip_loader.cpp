/*
 * Turns sound addresses into clips: an address is resolved to a file under the assets root, the
 * file is decoded or synthesised by its extension, and the result is remembered by address. One
 * table behind a mutex serves lookups, stores and resets. Its entries do not own their clips; a
 * separate list owns the recently used effects. The mutex is free while a file is read and made,
 * so a slow load does not hold up lookups.
 */
#include "engine/audio/clip_loader.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/clip_disk_cache.h"
#include "engine/audio/ogg_decoder.h"
#include "engine/audio/song.h"
#include "engine/audio/sound_recipe.h"
#include "engine/core/log.h"
#include "engine/platform/file_bytes.h"
#include "engine/platform/resources.h"

namespace hw {
namespace {

constexpr std::string_view kAddressPrefix = "Assets/";
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

struct Cache {
    std::mutex mutex;
    struct Entry {
        // Does not keep the clip alive. Once the last holder lets go, lock() gives null and the
        // next LoadClip makes the clip again and overwrites the entry.
        std::weak_ptr<const AudioClip> clip;
        // Made from a sound recipe: a short effect, kept between plays. Songs and recordings
        // are let go once nobody plays them.
        bool effect = false;
    };
    std::map<std::string, Entry, std::less<>> clips;
    // The most recently used effects, the latest last, held so that they outlive their plays.
    std::vector<std::shared_ptr<const AudioClip>> kept;
    // The sum of clip_bytes over `kept`, so it has to change with every push and drop.
    size_t kept_bytes = 0;
    ClipSynthesis synthesis;

    void clear() {
        clips.clear();
        kept.clear();
        kept_bytes = 0;
    }

    // Moves the clip to the back of the kept ones, letting the longest unused go past the budget.
    void keep(const std::shared_ptr<const AudioClip>& clip) {
        const size_t bytes = clip_bytes(*clip);
        // A clip larger than the whole budget would push out all the others and then itself.
        if (bytes > kKeptClipBytes) return;
        if (auto it = std::find(kept.begin(), kept.end(), clip); it != kept.end()) {
            // Using A again turns A, B, C into B, C, A; the byte count stays the same.
            std::rotate(it, it + 1, kept.end());
            return;
        }
        kept.push_back(clip);
        kept_bytes += bytes;
        // With a 16 MiB budget, clips of 6, 6 and 3 MiB joined by one of 5 make 20, so the first
        // goes and 14 remain. The loop ends before the new clip, which fits alone.
        size_t drop = 0;
        while (kept_bytes > kKeptClipBytes) kept_bytes -= clip_bytes(*kept[drop++]);
        kept.erase(kept.begin(), kept.begin() + static_cast<ptrdiff_t>(drop));
    }

    static size_t clip_bytes(const AudioClip& clip) {
        return sizeof clip + clip.samples().size_bytes();
    }
};

Cache& cache() {
    static Cache c;
    return c;
}

// The length 3 is spelled out because the set contains a NUL, where a plain literal would end.
// Slashes need no check, as the caller splits on them.
bool safe_part(std::string_view part) {
    return !part.empty() && part != "." && part != ".." &&
           part.find_first_of(std::string_view("\\:\0", 3)) == std::string_view::npos;
}

// Copies the settings so that one load sees the same ones throughout. It takes the mutex itself,
// which is not recursive, so callers must not hold it.
ClipSynthesis current_synthesis() {
    std::lock_guard lock(cache().mutex);
    return cache().synthesis;
}

// Kept mono, and played on both speakers like the music, so both reach them at the level they
// were made at.
std::shared_ptr<const AudioClip> effect_clip(const std::string& name,
                                             const std::vector<float>& mono) {
    AudioClip clip = make_clip(name, kSynthSampleRate, 1, mono);
    clip.play_on_both_speakers();
    return std::make_shared<const AudioClip>(std::move(clip));
}

void log_problems(const std::filesystem::path& file, const std::vector<std::string>& problems) {
    for (const std::string& p : problems) log::warning("audio: " + file.string() + ": " + p);
}

// Hands a failure's reason to the caller who asked for it, else logs it; always nullptr.
std::shared_ptr<const AudioClip> fail(std::string* problem, std::string reason) {
    if (problem) {
        *problem = std::move(reason);
    } else {
        log::warning("audio: " + reason);
    }
    return nullptr;
}

}  // namespace

std::optional<std::filesystem::path> resolve_audio_address(std::string_view address) {
    if (!address.starts_with(kAddressPrefix)) return std::nullopt;
    std::string_view rest = address.substr(kAddressPrefix.size());
    std::filesystem::path relative;
    // Each turn checks one folder and appends it; the last part loses its extension.
    // "Assets/Music/a.b.mp3" gives "Music/a.b", while a doubled or trailing slash yields an empty
    // part and is refused.
    while (true) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (!safe_part(part)) return std::nullopt;
        if (slash == std::string_view::npos) {
            // A dot in first place starts a name, not an extension, so ".mp3" stays whole.
            const size_t dot = part.rfind('.');
            const std::string_view stem =
                dot == 0 || dot == std::string_view::npos ? part : part.substr(0, dot);
            relative /= std::string(stem);
            break;
        }
        relative /= std::string(part);
        rest = rest.substr(slash + 1);
    }
    const std::filesystem::path base = assets_root() / relative;
    for (const char* ext : {".sfx", ".song", ".ogg"}) {
        std::filesystem::path candidate = base;
        // Appended as text: "a.b" becomes "a.b.sfx", where replace_extension would lose the "b".
        candidate += ext;
        std::error_code ec;
        // The error_code overload does not throw; a path that cannot be examined counts as absent
        // and the next extension is tried.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::shared_ptr<const AudioClip> load_clip_file(const std::filesystem::path& file,
                                                const std::string& name, std::string* problem) {
    const FileBytes read = read_file_checked(file, kMaxFileBytes);
    if (!read.bytes) return fail(problem, file.string() + " " + read.problem);
    const std::optional<std::string>& bytes = read.bytes;
    const std::string ext = file.extension().string();
    std::shared_ptr<const AudioClip> clip;
    std::vector<std::string> problems;
    if (ext == ".ogg") {
        std::string why;
        clip = decode_ogg(
            std::span(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size()), name,
            why);
        if (!clip) return fail(problem, file.string() + " " + why);
    } else if (ext == ".sfx" || ext == ".song") {
        // Parsed every time, so a recipe's mistakes are logged on every run.
        const ClipSynthesis synthesis = current_synthesis();
        const ClipDiskCache disk_cache(synthesis.disk_cache);
        if (ext == ".sfx") {
            const synth::Recipe recipe = synth::parse_recipe(*bytes, problems);
            // Only the length is worked out here: nothing is rendered and the disk cache is not
            // used.
            if (synthesis.silent) {
                clip = std::make_shared<const AudioClip>(AudioClip::silent(
                    name, kSynthSampleRate, 1,
                    synth::layers_frames(recipe.layers, synth::kRecipeGate, kSynthSampleRate)));
            } else {
                // The file's raw bytes are the key, so any edit, even one that changes no sound,
                // leads to a new entry.
                clip = disk_cache.get_or_make(ext, *bytes, name, [&name, &recipe] {
                    return effect_clip(name, synth::render_recipe(recipe, kSynthSampleRate));
                });
            }
        } else {
            const music::Song song = music::parse_song(*bytes, problems);
            if (synthesis.silent) {
                clip = std::make_shared<const AudioClip>(AudioClip::silent(
                    name, kSynthSampleRate, 2, music::song_frames(song, kSynthSampleRate)));
            } else {
                // A song is minutes of samples: made a second at a time, never held whole.
                clip = disk_cache.get_or_make_pieces(
                    ext, *bytes, name, kSynthSampleRate, 2,
                    [&song](const ClipDiskCache::Pieces& sink) {
                        music::render_song_pieces(song, kSynthSampleRate, kSynthSampleRate, sink);
                    });
            }
        }
    } else {
        return fail(problem, "unknown sound file type " + file.string());
    }
    log_problems(file, problems);
    if (clip && clip->frames() == 0) return fail(problem, file.string() + " makes no sound");
    return clip;
}

std::shared_ptr<const AudioClip> FindLoadedClip(std::string_view address) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    auto it = c.clips.find(address);
    if (it == c.clips.end()) return nullptr;
    auto clip = it->second.clip.lock();
    // A hit counts as a use. It also brings back an effect that was dropped from the kept list but
    // is still held by someone else.
    if (clip && it->second.effect) c.keep(clip);
    return clip;
}

std::shared_ptr<const AudioClip> LoadClip(std::string_view address, std::string* problem) {
    if (auto clip = FindLoadedClip(address)) return clip;
    const auto file = resolve_audio_address(address);
    if (!file) return fail(problem, "no sound serves the address " + std::string(address));
    auto clip = load_clip_file(*file, file->stem().string(), problem);
    if (clip) {
        // Locked only now, because load_clip_file takes the same mutex to read the settings.
        Cache& c = cache();
        std::lock_guard lock(c.mutex);
        const bool effect = file->extension() == ".sfx";
        // Keyed by the address as asked, so two addresses that differ only in extension get
        // separate entries. Failures are not stored, and a later call tries again.
        c.clips[std::string(address)] = {clip, effect};
        if (effect) c.keep(clip);
    }
    return clip;
}

void clear_clip_cache() {
    std::lock_guard lock(cache().mutex);
    cache().clear();
}

void set_clip_synthesis(ClipSynthesis synthesis) {
    std::lock_guard lock(cache().mutex);
    // Clips made under the old settings must not be found under the new ones.
    cache().clear();
    cache().synthesis = std::move(synthesis);
}

}  // namespace hw
