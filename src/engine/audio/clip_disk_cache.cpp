#include "engine/audio/clip_disk_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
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
constexpr char kMagic[8] = {'H', 'W', 'C', 'L', 'I', 'P', '4', '\n'};
// Header flags.
constexpr uint32_t kOnBothSpeakers = 1;
// Written in the machine's byte order; a cache copied to another machine is re-made.
constexpr uint32_t kByteOrder = 0x01020304;

struct Header {
    char magic[8];
    uint32_t byte_order;
    int32_t sample_rate;
    int32_t channels;
    uint32_t flags;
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

// Reads up to `size` bytes at `offset`; the count read.
size_t read_at(int fd, size_t offset, void* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, static_cast<char*>(out) + done, size - done,
                                  static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

// A long entry's samples, read from the open file while the clip plays. The file stays open,
// so a later run replacing the entry (or a cleaner deleting it) does not change what this one
// hears; an entry cut short in place plays silence where it ends, said once.
class EntryFrames final : public ClipFrames {
public:
    EntryFrames(int fd, size_t samples, std::string file)
        : fd_(fd), samples_(samples), file_(std::move(file)) {}
    ~EntryFrames() override { ::close(fd_); }
    EntryFrames(const EntryFrames&) = delete;
    EntryFrames& operator=(const EntryFrames&) = delete;

    size_t read(size_t first_sample, std::span<int16_t> out) const override {
        if (first_sample >= samples_) return 0;
        const size_t wanted = std::min(out.size(), samples_ - first_sample);
        const auto got = read_at(fd_, sizeof(Header) + first_sample * sizeof(int16_t), out.data(),
                                 wanted * sizeof(int16_t));
        if (got < wanted * sizeof(int16_t) && !cut_short_.exchange(true))
            log::warning("audio: sound cache entry " + file_ +
                         " was cut short while it played; the rest is silence");
        return got / sizeof(int16_t);
    }

private:
    int fd_;
    size_t samples_;
    std::string file_;
    mutable std::atomic<bool> cut_short_{false};
};

// Whether the samples after the header give the checksum, read a piece at a time.
bool samples_match(int fd, size_t sample_count, uint64_t expected) {
    QuickChecksum sum(sample_count * sizeof(int16_t));
    std::vector<char> piece(256 << 10);
    for (size_t offset = 0; offset < sample_count * sizeof(int16_t);) {
        const size_t n = std::min(piece.size(), sample_count * sizeof(int16_t) - offset);
        if (read_at(fd, sizeof(Header) + offset, piece.data(), n) != n) return false;
        sum.add(piece.data(), n);
        offset += n;
    }
    return sum.value() == expected;
}

// The entry's clip, or a reason it cannot be trusted. Short clips are read into memory; long
// ones (songs, megabytes) are checked a piece at a time and then streamed from the file.
std::shared_ptr<const AudioClip> read_entry(const std::filesystem::path& file, uint64_t key,
                                            const std::string& name, std::string& problem) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct FdCloser {
        int fd;
        ~FdCloser() {
            if (fd >= 0) ::close(fd);
        }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    const auto size = static_cast<uint64_t>(st.st_size);
    Header h{};
    if (size < sizeof h || read_at(fd, 0, &h, sizeof h) != sizeof h) {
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
    if (h.sample_rate <= 0 || (h.channels != 1 && h.channels != 2) ||
        (h.flags & ~kOnBothSpeakers) != 0) {
        problem = "damaged";
        return nullptr;
    }
    const auto samples = static_cast<size_t>(h.sample_count);
    const size_t frames = samples / static_cast<size_t>(h.channels);
    if (static_cast<double>(frames) / h.sample_rate > kStreamedClipSeconds) {
        if (!samples_match(fd, samples, h.checksum)) {
            problem = "damaged";
            return nullptr;
        }
        auto store = std::make_shared<const EntryFrames>(fd, samples, file.string());
        closer.fd = -1;
        AudioClip clip =
            AudioClip::streamed(name, h.sample_rate, h.channels, frames, std::move(store));
        if (h.flags & kOnBothSpeakers) clip.play_on_both_speakers();
        return std::make_shared<const AudioClip>(std::move(clip));
    }
    std::vector<int16_t> pcm(samples);
    if (read_at(fd, sizeof h, pcm.data(), samples * sizeof(int16_t)) != samples * sizeof(int16_t)) {
        problem = "cut short";
        return nullptr;
    }
    if (quick_checksum(pcm.data(), pcm.size() * sizeof(int16_t)) != h.checksum) {
        problem = "damaged";
        return nullptr;
    }
    AudioClip clip(name, h.sample_rate, h.channels, std::move(pcm));
    if (h.flags & kOnBothSpeakers) clip.play_on_both_speakers();
    return std::make_shared<const AudioClip>(std::move(clip));
}

void write_entry(const std::filesystem::path& file, uint64_t key, const AudioClip& clip) {
    const std::span<const int16_t> samples = clip.samples();
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.byte_order = kByteOrder;
    h.sample_rate = clip.sample_rate();
    h.channels = clip.channels();
    h.flags = clip.on_both_speakers() ? kOnBothSpeakers : 0;
    h.key = key;
    h.sample_count = samples.size();
    h.checksum = quick_checksum(samples.data(), samples.size_bytes());
    write_cache_entry(
        file,
        {std::string_view(reinterpret_cast<const char*>(&h), sizeof h),
         std::string_view(reinterpret_cast<const char*>(samples.data()), samples.size_bytes())},
        "audio", "sound cache entry");
}

// Writes the entry while `make` gives its samples; whether it is in place.
bool write_entry_pieces(const std::filesystem::path& file, uint64_t key, int sample_rate,
                        int channels, const ClipDiskCache::MakePieces& make) {
    return write_cache_entry(
        file,
        [&](std::ostream& out) {
            // The header carries the count and checksum: it is written again at the end.
            Header h{};
            out.write(reinterpret_cast<const char*>(&h), sizeof h);
            std::optional<QuickChecksum> sum;
            std::vector<int16_t> pcm;
            uint64_t count = 0, expected = 0;
            make([&](std::span<const float> piece, size_t total_samples) {
                if (!sum) {
                    sum.emplace(total_samples * sizeof(int16_t));
                    expected = total_samples;
                }
                pcm.resize(piece.size());
                std::transform(piece.begin(), piece.end(), pcm.begin(), to_pcm16);
                sum->add(pcm.data(), pcm.size() * sizeof(int16_t));
                out.write(reinterpret_cast<const char*>(pcm.data()),
                          static_cast<std::streamsize>(pcm.size() * sizeof(int16_t)));
                count += pcm.size();
            });
            if (count != expected) {
                log::warning("audio: a sound made for " + file.string() +
                             " gave another length than it said");
                return false;
            }
            std::memcpy(h.magic, kMagic, sizeof kMagic);
            h.byte_order = kByteOrder;
            h.sample_rate = sample_rate;
            h.channels = channels;
            h.key = key;
            h.sample_count = count;
            h.checksum = sum ? sum->value() : QuickChecksum(0).value();
            out.seekp(0);
            out.write(reinterpret_cast<const char*>(&h), sizeof h);
            return true;
        },
        "audio", "sound cache entry");
}

// Where a recipe's entry lives and the key inside it that proves the entry is that recipe's.
struct EntryPlace {
    std::filesystem::path file;
    uint64_t inner = 0;
};

EntryPlace place_of(const std::filesystem::path& dir, std::string_view kind,
                    std::string_view recipe) {
    const std::string key = key_text(kind, recipe);
    return {dir / (hash_hex(file_hash(key)) + ".clip"), inner_hash(key)};
}

// The entry's clip, or nothing; an entry found unsound is said to be made again.
std::shared_ptr<const AudioClip> read_sound_entry(const EntryPlace& place,
                                                  const std::string& name) {
    std::string problem;
    if (auto clip = read_entry(place.file, place.inner, name, problem)) return clip;
    if (!problem.empty())
        log::info("audio: sound cache entry " + place.file.string() + " is " + problem +
                  "; making it again");
    return nullptr;
}

}  // namespace

std::filesystem::path ClipDiskCache::entry_path(std::string_view kind,
                                                std::string_view recipe) const {
    return place_of(dir_, kind, recipe).file;
}

std::shared_ptr<const AudioClip> ClipDiskCache::get_or_make(std::string_view kind,
                                                            std::string_view recipe,
                                                            const std::string& name,
                                                            const Make& make) const {
    if (dir_.empty()) return make();
    const EntryPlace place = place_of(dir_, kind, recipe);
    if (auto clip = read_sound_entry(place, name)) return clip;
    auto clip = make();
    if (!clip) return clip;
    write_entry(place.file, place.inner, *clip);
    // A long clip is played from its entry once that is written, so its samples are not kept.
    if (clip->length() > kStreamedClipSeconds) {
        std::string unread;
        if (auto streamed = read_entry(place.file, place.inner, name, unread)) return streamed;
    }
    return clip;
}

std::shared_ptr<const AudioClip> ClipDiskCache::get_or_make_pieces(std::string_view kind,
                                                                   std::string_view recipe,
                                                                   const std::string& name,
                                                                   int sample_rate, int channels,
                                                                   const MakePieces& make) const {
    auto in_memory = [&] {
        std::vector<int16_t> pcm;
        make([&pcm](std::span<const float> piece, size_t total_samples) {
            pcm.reserve(total_samples);
            std::transform(piece.begin(), piece.end(), std::back_inserter(pcm), to_pcm16);
        });
        return std::make_shared<const AudioClip>(name, sample_rate, channels, std::move(pcm));
    };
    if (dir_.empty()) return in_memory();
    const EntryPlace place = place_of(dir_, kind, recipe);
    if (auto clip = read_sound_entry(place, name)) return clip;
    if (write_entry_pieces(place.file, place.inner, sample_rate, channels, make)) {
        std::string unread;
        if (auto clip = read_entry(place.file, place.inner, name, unread)) return clip;
    }
    return in_memory();
}

}  // namespace hw
