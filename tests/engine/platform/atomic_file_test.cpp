/*
 * Checks that write_cache_entry joins its pieces into one file, replaces an older entry completely
 * and leaves no temporary file behind. Failures are expected as logged warnings, with what was
 * there before left untouched.
 */
#include "engine/platform/atomic_file.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Counts direct children only, folders included.
size_t FilesIn(const fs::path& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {}));
}

TEST(CacheEntry, IsWrittenWholeOverTheOldOneAndLeavesNothingBehindWhenItCannot) {
    hw::TempDir dir;
    const fs::path entry = dir.path() / "cache" / "entry.bin";
    // The empty piece in the middle must add nothing and must not end the entry early.
    hw::write_cache_entry(entry, {"head", "", "er and body"}, "tests", "test entry");
    EXPECT_EQ(hw::TempDir::read(entry), "header and body");
    hw::write_cache_entry(entry, {"new"}, "tests", "test entry");
    EXPECT_EQ(hw::TempDir::read(entry), "new");
    EXPECT_EQ(FilesIn(entry.parent_path()), 1u);

    // A folder where the entry goes: warned about, and the temporary file removed.
    const fs::path blocked = dir.path() / "cache" / "blocked.bin";
    fs::create_directories(blocked / "inside");
    hw::log::Capture capture;
    hw::write_cache_entry(blocked, {"bytes"}, "tests", "test entry");
    EXPECT_TRUE(capture.contains(hw::log::Level::Warning, "tests: cannot keep the test entry"));
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    // The two are entry.bin and the blocked.bin folder, so a leftover temporary file would make
    // three.
    EXPECT_EQ(FilesIn(entry.parent_path()), 2u);

    // A folder that cannot be made: warned about, nothing written.
    hw::TempDir::write(dir.path() / "file", "x");
    // Drops the earlier warning, so that the next check sees the new one.
    capture.clear();
    hw::write_cache_entry(dir.path() / "file" / "entry.bin", {"bytes"}, "tests", "test entry");
    EXPECT_TRUE(capture.contains(hw::log::Level::Warning, "tests: cannot write the test entry"));
}

}  // namespace
