/*
 * Checks that a checksum fed in pieces through QuickChecksum equals the one quick_checksum
 * computes over the whole block, and that small changes to the data alter it.
 */
#include "engine/platform/content_hash.h"

#include <gtest/gtest.h>

#include <vector>

namespace hw {
namespace {

TEST(QuickChecksum, PiecesOfAnySizeGiveTheWholeBlocksChecksum) {
    std::vector<unsigned char> block(1000);
    for (size_t i = 0; i < block.size(); i++) block[i] = static_cast<unsigned char>(i * 37 + 11);
    for (size_t size : {size_t{0}, size_t{5}, size_t{32}, size_t{999}, size_t{1000}}) {
        const uint64_t whole = quick_checksum(block.data(), size);
        for (size_t piece : {size_t{1}, size_t{7}, size_t{32}, size_t{33}, size_t{256}}) {
            QuickChecksum sum(size);
            for (size_t at = 0; at < size; at += piece)
                sum.add(block.data() + at, std::min(piece, size - at));
            EXPECT_EQ(sum.value(), whole) << size << " bytes in pieces of " << piece;
        }
    }
    // One changed byte or one byte fewer changes it.
    const uint64_t whole = quick_checksum(block.data(), block.size());
    EXPECT_NE(quick_checksum(block.data(), block.size() - 1), whole);
    block[500] ^= 1;
    EXPECT_NE(quick_checksum(block.data(), block.size()), whole);
}

}  // namespace
}  // namespace hw
