#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace hw {

// Synthesised clips kept on disk between runs, so that a start synthesises each sound once per
// version of its recipe and of the synthesiser, not once per run. An entry is named after a
// hash of what made it (the kind of file, the recipe's bytes, the synthesiser version) and
// carries that key and a checksum of its samples: an entry that is damaged, cut short or made
// from something else is never served, but made again and replaced. Long clips (songs) are
// served from their entry a piece at a time, so their samples are never held whole.
class ClipDiskCache {
public:
    using Make = std::function<std::shared_ptr<const AudioClip>()>;

    // An empty folder keeps nothing: every clip is made.
    explicit ClipDiskCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // The clip that `make` gives for the recipe, read from the entry when it is sound; else
    // made, stored and returned. Nothing is stored when `make` gives nothing.
    std::shared_ptr<const AudioClip> get_or_make(std::string_view kind, std::string_view recipe,
                                                 const std::string& name, const Make& make) const;

    // For long sounds (songs): `make` hands its float samples (interleaved, `channels` a frame)
    // to the sink a piece at a time, each with the count of samples the whole sound has, and
    // they go straight into the entry, which then serves the clip, so the sound is never held
    // whole. Without a folder, or when the entry cannot be written, the pieces are gathered
    // into a clip in memory.
    using Pieces = std::function<void(std::span<const float> piece, size_t total_samples)>;
    using MakePieces = std::function<void(const Pieces& sink)>;
    std::shared_ptr<const AudioClip> get_or_make_pieces(std::string_view kind,
                                                        std::string_view recipe,
                                                        const std::string& name, int sample_rate,
                                                        int channels, const MakePieces& make) const;

    // Where the entry for the recipe lives (tests damage it).
    std::filesystem::path entry_path(std::string_view kind, std::string_view recipe) const;

private:
    std::filesystem::path dir_;
};

}  // namespace hw
