#include "engine/audio/clip_disk_cache.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/content_hash.h"

namespace hw {
namespace {

// Bump when the synthesiser gives other samples for the same recipe.
constexpr std::string_view kSynthesisVersion = "synthesis 1";
constexpr char kMagic[8] = {'H', 'W', 'C', 'L', 'I', 'P', '3', '\n'};
// Written in the machine's byte order; a cache copied to another machine is re-made.
constexpr uint32_t kByteOrder = 0x01020304;

struct Header {
    char magic[8];
    uint32_t byte_order;
    int32_t sample_rate;
    int32_t channels;
    uint32_t reserved;
    uint64_t key;
    uint64_t sample_count;
    uint64_t checksum;
};

std::string key_text(std::string_view kind, std::string_view recipe) {
    std::string key(kSynthesisVersion);
    key += '\n';
    key += kind;
    key += '\n';
    key += recipe;
    return key;
}

// Two independent hashes: one names the file, the other is checked inside it.
uint64_t file_hash(const std::string& key) {
    return fnv1a(key);
}
uint64_t inner_hash(const std::string& key) {
    return fnv1a(key, 0x84222325cbf29ce4ull);
}

uint64_t checksum(const std::vector<int16_t>& samples) {
    return quick_checksum(samples.data(), samples.size() * sizeof(int16_t));
}

// The entry's clip, or a reason it cannot be trusted.
std::shared_ptr<const AudioClip> read_entry(const std::filesystem::path& file, uint64_t key,
                                            const std::string& name, std::string& problem) {
    // The samples are read straight into the clip: a song is megabytes.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    const auto size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) return nullptr;
    Header h{};
    if (size < sizeof h || !in.read(reinterpret_cast<char*>(&h), sizeof h)) {
        problem = "cut short";
        return nullptr;
    }
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.byte_order != kByteOrder) {
        problem = "not a clip entry";
        return nullptr;
    }
    if (h.key != key) {
        problem = "made from another recipe";
        return nullptr;
    }
    if (h.sample_count != (size - sizeof h) / sizeof(int16_t) ||
        (size - sizeof h) % sizeof(int16_t) != 0) {
        problem = "cut short";
        return nullptr;
    }
    if (h.sample_rate <= 0 || (h.channels != 1 && h.channels != 2)) {
        problem = "damaged";
        return nullptr;
    }
    std::vector<int16_t> samples(h.sample_count);
    const auto sample_bytes = static_cast<std::streamsize>(samples.size() * sizeof(int16_t));
    if (!in.read(reinterpret_cast<char*>(samples.data()), sample_bytes) ||
        in.gcount() != sample_bytes) {
        problem = "cut short";
        return nullptr;
    }
    if (checksum(samples) != h.checksum) {
        problem = "damaged";
        return nullptr;
    }
    return std::make_shared<const AudioClip>(name, h.sample_rate, h.channels, std::move(samples));
}

void write_entry(const std::filesystem::path& file, uint64_t key, const AudioClip& clip) {
    std::vector<int16_t> samples(clip.samples().begin(), clip.samples().end());
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.byte_order = kByteOrder;
    h.sample_rate = clip.sample_rate();
    h.channels = clip.channels();
    h.key = key;
    h.sample_count = samples.size();
    h.checksum = checksum(samples);
    write_cache_entry(file,
                      {std::string_view(reinterpret_cast<const char*>(&h), sizeof h),
                       std::string_view(reinterpret_cast<const char*>(samples.data()),
                                        samples.size() * sizeof(int16_t))},
                      "audio", "sound cache entry");
}

}  // namespace

std::filesystem::path ClipDiskCache::entry_path(std::string_view kind,
                                                std::string_view recipe) const {
    return dir_ / (hash_hex(file_hash(key_text(kind, recipe))) + ".clip");
}

std::shared_ptr<const AudioClip> ClipDiskCache::get_or_make(std::string_view kind,
                                                            std::string_view recipe,
                                                            const std::string& name,
                                                            const Make& make) const {
    if (dir_.empty()) return make();
    const std::string key = key_text(kind, recipe);
    const std::filesystem::path file = entry_path(kind, recipe);
    const uint64_t inner = inner_hash(key);
    std::string problem;
    if (auto clip = read_entry(file, inner, name, problem)) return clip;
    if (!problem.empty())
        log::info("audio: sound cache entry " + file.string() + " is " + problem +
                  "; making it again");
    auto clip = make();
    if (clip) write_entry(file, inner, *clip);
    return clip;
}

}  // namespace hw
