/*
 * Keeps drawn pictures under the recipe text that made them, in a short list in memory and, when a
 * folder is set, in one run-packed file each. Find looks in memory, then on disk, and returns null
 * when the caller has to draw; Keep stores a picture in both places. A disk entry that fails a
 * check counts as missing. The shared State has no lock, so a call that changes it must not
 * overlap with another.
 */
#include "engine/platform/picture_cache.h"

#include <cstring>
#include <deque>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/content_hash.h"

namespace hw {
namespace {

constexpr char kMagic[8] = {'H', 'W', 'P', 'I', 'C', 'T', '2', '\n'};
// Written in the machine's byte order; a cache copied to another machine is drawn again.
constexpr uint32_t kByteOrder = 0x01020304;
// Remembered pictures are posters of a megabyte: a few are enough for a retry and a return to the
// last level.
constexpr size_t kKeptInMemory = 3;
// No picture the game draws is larger than this a side.
constexpr int32_t kMaxSide = 8192;

// Copied to disk as it lies in memory, 40 bytes with no gaps. Another layout needs another kMagic,
// or old files would be read with the wrong fields.
struct Header {
    char magic[8];
    uint32_t byte_order;
    int32_t width;
    int32_t height;
    uint32_t runs;
    uint64_t key;
    uint64_t checksum;
};

// A run of equal pixels: flat badges and clear corners pack well.
struct Run {
    // 100 equal pixels in a row take one run of 8 bytes instead of 400 bytes.
    uint32_t count;
    uint8_t rgba[4];
};

struct Kept {
    std::string recipe;
    std::shared_ptr<const PictureCache::Picture> picture;
};

struct State {
    std::filesystem::path folder;
    std::deque<Kept> kept;
};

State& Cache() {
    static State state;
    return state;
}

// Two independent hashes: one names the file, the other is checked inside it.
uint64_t FileHash(const std::string& recipe) {
    return fnv1a(recipe);
}
uint64_t InnerHash(const std::string& recipe) {
    return fnv1a(recipe, 0x84222325cbf29ce4ull);
}

// problem stays empty for a file that cannot be read, which Read passes over in silence; a file
// that fails a check gets a reason.
std::optional<PictureCache::Picture> ReadEntry(const std::filesystem::path& file, uint64_t key,
                                               std::string& problem) {
    const auto bytes = read_file_bytes(file);
    if (!bytes) return std::nullopt;
    Header h{};
    if (bytes->size() < sizeof h) {
        problem = "cut short";
        return std::nullopt;
    }
    std::memcpy(&h, bytes->data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.byte_order != kByteOrder) {
        problem = "not a picture entry";
        return std::nullopt;
    }
    // The file name is one hash of the recipe; this second one tells apart recipes whose names
    // collide.
    if (h.key != key) {
        problem = "drawn from another recipe";
        return std::nullopt;
    }
    // The exact length is settled first, so the copies in the run loop stay inside bytes.
    if (bytes->size() != sizeof h + static_cast<size_t>(h.runs) * sizeof(Run)) {
        problem = "cut short";
        return std::nullopt;
    }
    // Checked before the resize below, which this limits to 8192 x 8192 x 4 bytes, or 256 MiB.
    if (h.width <= 0 || h.height <= 0 || h.width > kMaxSide || h.height > kMaxSide) {
        problem = "damaged";
        return std::nullopt;
    }
    PictureCache::Picture picture;
    picture.width = h.width;
    picture.height = h.height;
    const size_t pixel_count = static_cast<size_t>(h.width) * static_cast<size_t>(h.height);
    picture.rgba.resize(pixel_count * 4);
    size_t at = 0;
    for (uint32_t r = 0; r < h.runs; r++) {
        Run run;
        std::memcpy(&run, bytes->data() + sizeof h + r * sizeof(Run), sizeof run);
        // Since at never passes pixel_count, the subtraction cannot wrap. In a 4-pixel picture a
        // run of 3 leaves 1, so a following run of 2 is refused.
        if (run.count > pixel_count - at) {
            problem = "damaged";
            return std::nullopt;
        }
        for (uint32_t i = 0; i < run.count; i++, at++)
            std::memcpy(picture.rgba.data() + at * 4, run.rgba, 4);
    }
    if (at != pixel_count ||
        quick_checksum(picture.rgba.data(), picture.rgba.size()) != h.checksum) {
        problem = "damaged";
        return std::nullopt;
    }
    return picture;
}

void WriteEntry(const std::filesystem::path& file, uint64_t key,
                const PictureCache::Picture& picture) {
    const std::vector<uint8_t>& pixels = picture.rgba;
    std::vector<Run> runs;
    // Neighbours of one colour join the last run: pixels A A A B become {3, A} and {1, B}.
    for (size_t i = 0; i + 4 <= pixels.size(); i += 4) {
        if (!runs.empty() && std::memcmp(runs.back().rgba, pixels.data() + i, 4) == 0) {
            runs.back().count++;
            continue;
        }
        Run run{1, {}};
        std::memcpy(run.rgba, pixels.data() + i, 4);
        runs.push_back(run);
    }
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.byte_order = kByteOrder;
    h.width = picture.width;
    h.height = picture.height;
    h.runs = static_cast<uint32_t>(runs.size());
    h.key = key;
    // Taken over the unpacked pixels, so it also checks the unpacking in ReadEntry.
    h.checksum = quick_checksum(pixels.data(), pixels.size());
    write_cache_entry(
        file,
        {std::string_view(reinterpret_cast<const char*>(&h), sizeof h),
         std::string_view(reinterpret_cast<const char*>(runs.data()), runs.size() * sizeof(Run))},
        "pictures", "picture cache entry");
}

bool Whole(const PictureCache::Picture& picture) {
    // The sides are widened before multiplying, so large ones do not overflow int; 2 by 3 needs 24
    // bytes.
    return picture.width > 0 && picture.height > 0 &&
           picture.rgba.size() ==
               static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4;
}

// An older copy of the same recipe goes first, so the list holds no duplicates. With C, B, A kept,
// adding D leaves D, C, B; a caller still holding A keeps it alive. The order is that of adding,
// and being found moves nothing.
void KeepInMemory(Kept kept) {
    auto& list = Cache().kept;
    std::erase_if(list, [&](const Kept& k) { return k.recipe == kept.recipe; });
    list.push_front(std::move(kept));
    if (list.size() > kKeptInMemory) list.pop_back();
}

}  // namespace

void PictureCache::SetFolder(std::filesystem::path folder) {
    Cache().folder = std::move(folder);
}

std::filesystem::path PictureCache::EntryPath(const std::string& recipe) {
    if (Cache().folder.empty()) return {};
    return Cache().folder / (hash_hex(FileHash(recipe)) + ".picture");
}

std::shared_ptr<const PictureCache::Picture> PictureCache::Find(const std::string& recipe) {
    for (const Kept& k : Cache().kept)
        if (k.recipe == recipe) return k.picture;
    std::optional<Picture> read = Read(recipe);
    if (!read) return nullptr;
    auto picture = std::make_shared<const Picture>(std::move(*read));
    KeepInMemory({recipe, picture});
    return picture;
}

void PictureCache::Keep(const std::string& recipe, std::shared_ptr<const Picture> picture) {
    if (!picture || !Whole(*picture)) return;
    // Has to come before the next line, which gives the pointer away.
    Write(recipe, *picture);
    KeepInMemory({recipe, std::move(picture)});
}

std::optional<PictureCache::Picture> PictureCache::Read(const std::string& recipe) {
    const std::filesystem::path file = EntryPath(recipe);
    if (file.empty()) return std::nullopt;
    std::string problem;
    std::optional<Picture> picture = ReadEntry(file, InnerHash(recipe), problem);
    if (!problem.empty())
        log::info("pictures: cache entry " + file.string() + " is " + problem +
                  "; drawing it again");
    return picture;
}

void PictureCache::Write(const std::string& recipe, const Picture& picture) {
    if (!Whole(picture)) return;
    const std::filesystem::path file = EntryPath(recipe);
    if (!file.empty()) WriteEntry(file, InnerHash(recipe), picture);
}

// Gives a text that changes with the file's size or time of change; a missing file has a text of
// its own. The time is a raw tick count, fit only for comparing.
std::string PictureCache::FileStamp(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return file.filename().string() + " missing";
    const auto changed = std::filesystem::last_write_time(file, ec);
    return file.filename().string() + " " + std::to_string(size) + " " +
           std::to_string(changed.time_since_epoch().count());
}

void PictureCache::Reset() {
    // Forgets the folder too, so the disk is out of use until SetFolder is called again; the entry
    // files remain.
    Cache() = State{};
}

}  // namespace hw
