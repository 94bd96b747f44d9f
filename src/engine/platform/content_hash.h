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

}  // namespace hw
