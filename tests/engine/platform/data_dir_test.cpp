/*
 * Checks which folder data_dir() returns and that it exists on disk, both for a folder chosen with
 * set_data_dir() and for the default. The choice is shared by the whole process, so each test ends
 * with set_data_dir({}) to clear it for the next.
 */
#include "engine/platform/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/platform/temp_dir.h"

namespace hw {
namespace {

TEST(DataDir, AChosenFolderIsCreated) {
    hw::TempDir dir;
    set_data_dir(dir / "a/b");
    EXPECT_EQ(data_dir(), dir / "a/b");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b"));
    set_data_dir({});
}

TEST(DataDir, AFolderThatCannotBeMadeIsSaidOnce) {
    TempDir dir;
    TempDir::write(dir / "file", "a file where a folder should be");
    set_data_dir(dir / "file/data");
    log::Capture capture;
    // The path is returned although it cannot be created; five lookups log one line.
    for (int i = 0; i < 5; i++) EXPECT_EQ(data_dir(), dir / "file/data");
    EXPECT_EQ(capture.count("Could not create the data directory"), 1u);
    set_data_dir({});
}

TEST(DataDir, TheDefaultIsTheSystemPreferencePath) {
    hw::TempDir dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied, because the setenv below may invalidate the pointer getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    set_data_dir({});
    const std::filesystem::path d = data_dir();
    EXPECT_EQ(d.lexically_relative(dir.path()).begin()->string(), "Hoardwick") << d;
    EXPECT_TRUE(std::filesystem::is_directory(d));
    set_data_dir({});
    if (old) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
}  // namespace hw
