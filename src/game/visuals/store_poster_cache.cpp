/*
 * Keeps finished posters under the recipe they were drawn from, in a short list in memory and,
 * once a folder is set, as one run-length packed file each. Find looks in memory first, then in
 * the file, and puts what it reads into the list; Keep writes the file and then adds to the list.
 * An entry that fails a check counts as a miss. List and folder live in one static State, which
 * Reset clears.
 */
#include "game/visuals/store_poster_cache.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/content_hash.h"

namespace {

constexpr char kMagic[8] = {'H', 'W', 'P', 'O', 'S', 'T', '1', '\n'};
// Written in the machine's byte order; a cache copied to another machine is drawn again.
constexpr uint32_t kByteOrder = 0x01020304;
// A poster is a megabyte: a few are enough for a retry and a return to the last level.
constexpr size_t kKeptInMemory = 3;

// Copied to and from the file as raw memory: 40 bytes without padding. A change here or in Run
// needs another kMagic, or old entries could be misread.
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
    uint32_t count;
    uint8_t rgba[4];
};

struct Kept {
    // Compared in full, so a hash clash cannot bring up another poster from memory.
    std::string recipe;
    int width, height;
    std::shared_ptr<const StorePosterCache::Pixels> pixels;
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
    return hw::fnv1a(recipe);
}
// Stored as the header's key, so that two recipes clashing in the file name can still be told
// apart.
uint64_t InnerHash(const std::string& recipe) {
    return hw::fnv1a(recipe, 0x84222325cbf29ce4ull);
}

std::string Hex(uint64_t v) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; i--, v >>= 4) out[static_cast<size_t>(i)] = kDigits[v & 15];
    return out;
}

std::shared_ptr<const StorePosterCache::Pixels> ReadEntry(const std::filesystem::path& file,
                                                          uint64_t key, int width, int height,
                                                          std::string& problem) {
    const auto bytes = hw::read_file_bytes(file);
    // No file is the plain miss: problem stays empty and Find logs nothing.
    if (!bytes) return nullptr;
    Header h{};
    if (bytes->size() < sizeof h) {
        problem = "cut short";
        return nullptr;
    }
    std::memcpy(&h, bytes->data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.byte_order != kByteOrder) {
        problem = "not a poster entry";
        return nullptr;
    }
    if (h.key != key || h.width != width || h.height != height) {
        problem = "drawn from another recipe";
        return nullptr;
    }
    // The exact size is settled here, so the loop below can read h.runs runs without checking for
    // the end of the file.
    if (bytes->size() != sizeof h + static_cast<size_t>(h.runs) * sizeof(Run)) {
        problem = "cut short";
        return nullptr;
    }
    const size_t pixel_count = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto pixels = std::make_shared<StorePosterCache::Pixels>(pixel_count * 4);
    size_t at = 0;
    for (uint32_t r = 0; r < h.runs; r++) {
        Run run;
        std::memcpy(&run, bytes->data() + sizeof h + r * sizeof(Run), sizeof run);
        // Checked before unpacking: with 10 pixels left, a run of 11 would write past the buffer.
        // The subtraction cannot wrap, since at stays within pixel_count.
        if (run.count > pixel_count - at) {
            problem = "damaged";
            return nullptr;
        }
        for (uint32_t i = 0; i < run.count; i++, at++)
            std::memcpy(pixels->data() + at * 4, run.rgba, 4);
    }
    // Too few runs leave part of the picture unfilled; the checksum finds changed colours, or
    // changed counts that still add up.
    if (at != pixel_count || hw::quick_checksum(pixels->data(), pixels->size()) != h.checksum) {
        problem = "damaged";
        return nullptr;
    }
    return pixels;
}

void WriteEntry(const std::filesystem::path& file, uint64_t key, int width, int height,
                const StorePosterCache::Pixels& pixels) {
    std::vector<Run> runs;
    for (size_t i = 0; i + 4 <= pixels.size(); i += 4) {
        // Equal neighbours lengthen the last run, across row ends too. A 512 x 512 picture in one
        // colour is a single run of 262144, 48 bytes with the header.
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
    h.width = width;
    h.height = height;
    h.runs = static_cast<uint32_t>(runs.size());
    h.key = key;
    h.checksum = hw::quick_checksum(pixels.data(), pixels.size());
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // A name of its own per writer; a torn entry is caught by its checksum, so no flush is needed.
    static std::atomic<unsigned> writers{0};
    std::filesystem::path temp = file;
    temp += "." + std::to_string(getpid()) + "-" + std::to_string(writers++) + ".tmp";
    {
        // The block closes the stream before the rename, so buffered bytes are handed over first.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(runs.data()),
                  static_cast<std::streamsize>(runs.size() * sizeof(Run)));
        if (!out) {
            hw::log::warning("poster: cannot write the poster cache entry " + temp.string());
            out.close();
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    // The temporary file lies in the same folder, so the rename swaps the entry in as a whole and
    // readers meet either the old one or the new one.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        hw::log::warning("poster: cannot keep the poster cache entry " + file.string() + ": " +
                         ec.message());
        std::filesystem::remove(temp, ec);
    }
}

void KeepInMemory(Kept kept) {
    auto& list = Cache().kept;
    list.push_front(std::move(kept));
    // One entry is added at a time, so dropping one is enough. The one added longest ago goes; a
    // hit in Find does not move an entry forward.
    if (list.size() > kKeptInMemory) list.pop_back();
}

}  // namespace

void StorePosterCache::SetFolder(std::filesystem::path folder) {
    Cache().folder = std::move(folder);
}

std::filesystem::path StorePosterCache::EntryPath(const std::string& recipe) {
    if (Cache().folder.empty()) return {};
    return Cache().folder / (Hex(FileHash(recipe)) + ".poster");
}

std::shared_ptr<const StorePosterCache::Pixels> StorePosterCache::Find(const std::string& recipe,
                                                                       int width, int height) {
    for (const Kept& k : Cache().kept)
        if (k.recipe == recipe && k.width == width && k.height == height) return k.pixels;
    const std::filesystem::path file = EntryPath(recipe);
    if (file.empty()) return nullptr;
    std::string problem;
    auto pixels = ReadEntry(file, InnerHash(recipe), width, height, problem);
    if (!problem.empty())
        hw::log::info("poster: cache entry " + file.string() + " is " + problem +
                      "; drawing it again");
    if (pixels) KeepInMemory({recipe, width, height, pixels});
    return pixels;
}

void StorePosterCache::Keep(const std::string& recipe, int width, int height,
                            std::shared_ptr<const Pixels> pixels) {
    // Pixels that do not fill the stated size are dropped without a message and reach neither file
    // nor list.
    if (!pixels || pixels->size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return;
    const std::filesystem::path file = EntryPath(recipe);
    if (!file.empty()) WriteEntry(file, InnerHash(recipe), width, height, *pixels);
    KeepInMemory({recipe, width, height, std::move(pixels)});
}

std::string StorePosterCache::FileStamp(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // A missing file gets a stamp as well, so a recipe built on it changes once the file appears.
    if (ec) return file.filename().string() + " missing";
    const auto changed = std::filesystem::last_write_time(file, ec);
    return file.filename().string() + " " + std::to_string(size) + " " +
           std::to_string(changed.time_since_epoch().count());
}

void StorePosterCache::Reset() {
    // Forgets the folder too, so files are out of use until SetFolder is called again; those on
    // disk stay.
    Cache() = State{};
}
