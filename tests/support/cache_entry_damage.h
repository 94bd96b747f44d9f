#pragma once
// The ways an entry of a disk cache gets damaged between runs, for the caches' tests: each cache
// must make such an entry again rather than serve it.
#include <filesystem>
#include <fstream>
#include <vector>

namespace cache_test {

struct EntryDamage {
    const char* what;
    // `other` is a sound entry of another recipe in the same cache.
    void (*damage)(const std::filesystem::path& entry, const std::filesystem::path& other);
};

// Overwrites the byte `from_end` bytes before the entry's end.
inline void PutNearEnd(const std::filesystem::path& entry, int from_end, char byte) {
    std::fstream f(entry, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(std::filesystem::file_size(entry)) - from_end);
    f.put(byte);
}

// What any cache's entry can suffer; each cache's test adds the damage its own format knows.
inline std::vector<EntryDamage> CommonEntryDamages() {
    namespace fs = std::filesystem;
    return {
        {"cut short",
         [](const fs::path& e, const fs::path&) { fs::resize_file(e, fs::file_size(e) - 3); }},
        {"empty", [](const fs::path& e, const fs::path&) { fs::resize_file(e, 0); }},
        {"not an entry",
         [](const fs::path& e, const fs::path&) { std::ofstream(e, std::ios::binary) << "hello"; }},
        {"another recipe's entry",
         [](const fs::path& e, const fs::path& other) {
             fs::copy_file(other, e, fs::copy_options::overwrite_existing);
         }},
    };
}

}  // namespace cache_test
