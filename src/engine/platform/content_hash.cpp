#include "engine/platform/content_hash.h"

#include <cstring>

namespace hw {

uint64_t fnv1a(std::string_view bytes, uint64_t seed) {
    uint64_t hash = seed;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

uint64_t quick_checksum(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    constexpr uint64_t kPrime = 1099511628211ull;
    // Four independent lanes keep the multiplier busy; they are folded together at the end.
    uint64_t lane[4] = {14695981039346656037ull ^ size, 0x9e3779b97f4a7c15ull,
                        0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull};
    size_t i = 0;
    for (; i + 32 <= size; i += 32)
        for (int k = 0; k < 4; k++) {
            uint64_t word;
            std::memcpy(&word, bytes + i + 8 * k, 8);
            lane[k] = (lane[k] ^ word) * kPrime;
            lane[k] ^= lane[k] >> 29;
        }
    uint64_t hash = lane[0];
    for (int k = 1; k < 4; k++) hash = (hash ^ lane[k]) * kPrime;
    for (; i < size; i++) hash = (hash ^ bytes[i]) * kPrime;
    return hash;
}

std::string hash_hex(uint64_t hash) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; i--, hash >>= 4) out[static_cast<size_t>(i)] = kDigits[hash & 15];
    return out;
}

}  // namespace hw
