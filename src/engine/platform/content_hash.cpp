/*
 * Turns bytes into 64-bit numbers in two ways: fnv1a goes byte by byte, while QuickChecksum
 * spreads 32-byte blocks over four lanes and holds an incomplete block in pending_ until more
 * bytes come. quick_checksum is the same class fed in one piece, so both give one result for the
 * same bytes and total size.
 */
#include "engine/platform/content_hash.h"

#include <algorithm>
#include <cstring>

namespace hw {
namespace {

constexpr uint64_t kPrime = 1099511628211ull;

}  // namespace

uint64_t fnv1a(std::string_view bytes, uint64_t seed) {
    uint64_t hash = seed;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= kPrime;
    }
    return hash;
}

uint64_t quick_checksum(const void* data, size_t size) {
    QuickChecksum sum(size);
    sum.add(data, size);
    return sum.value();
}

// Four independent lanes keep the multiplier busy; they are folded together at the end.
QuickChecksum::QuickChecksum(size_t total_size)
    : lane_{14695981039346656037ull ^ total_size, 0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full,
            0x165667b19e3779f9ull},
      pending_{} {}

void QuickChecksum::add_block(const unsigned char* block) {
    for (int k = 0; k < 4; k++) {
        uint64_t word;
        std::memcpy(&word, block + 8 * k, 8);
        lane_[k] = (lane_[k] ^ word) * kPrime;
        // Multiplying carries changes only towards the high bits; the shift brings them back down.
        lane_[k] ^= lane_[k] >> 29;
    }
}

void QuickChecksum::add(const void* data, size_t size) {
    if (size == 0) return;
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (pending_size_ > 0) {
        const size_t n = std::min(size, sizeof pending_ - pending_size_);
        std::memcpy(pending_ + pending_size_, bytes, n);
        pending_size_ += n;
        bytes += n;
        size -= n;
        // The piece ended before the block was full. Going on would set pending_size_ to the
        // remaining size, 0, and lose the bytes gathered.
        if (pending_size_ < sizeof pending_) return;
        add_block(pending_);
        pending_size_ = 0;
    }
    // Fed 20 bytes and then 50, 12 fill the waiting block, one block goes straight from the input
    // and 6 wait: the same blocks as 70 at once.
    for (; size >= sizeof pending_; bytes += sizeof pending_, size -= sizeof pending_)
        add_block(bytes);
    if (size > 0) std::memcpy(pending_, bytes, size);
    pending_size_ = size;
}

uint64_t QuickChecksum::value() const {
    uint64_t hash = lane_[0];
    for (int k = 1; k < 4; k++) hash = (hash ^ lane_[k]) * kPrime;
    for (size_t i = 0; i < pending_size_; i++) hash = (hash ^ pending_[i]) * kPrime;
    return hash;
}

std::string hash_hex(uint64_t hash) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; i--, hash >>= 4) out[static_cast<size_t>(i)] = kDigits[hash & 15];
    return out;
}

}  // namespace hw
