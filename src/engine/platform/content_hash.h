#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hw {

// Hashes for naming and checking files the game can make again (the disk caches); not for
// anything an attacker picks.

// FNV-1a over the bytes, from `seed` (a second seed gives an independent hash).
uint64_t fnv1a(std::string_view bytes, uint64_t seed = 14695981039346656037ull);

// A checksum of a large block eight bytes at a time: megabytes in a fraction of a millisecond.
uint64_t quick_checksum(const void* data, size_t size);

// A hash as 16 lower-case hexadecimal digits, to name a cache entry's file.
std::string hash_hex(uint64_t hash);

// quick_checksum of a block read a piece at a time, so a big file is checked without holding
// it whole. The block's size is given first; the pieces may be of any size.
class QuickChecksum {
public:
    explicit QuickChecksum(size_t total_size);
    void add(const void* data, size_t size);
    uint64_t value() const;

private:
    void add_block(const unsigned char* block);

    uint64_t lane_[4];
    unsigned char pending_[32];
    size_t pending_size_ = 0;
};

}  // namespace hw
