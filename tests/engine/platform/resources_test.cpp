/*
 * Checks how a resource name becomes a file under the assets root, which names are refused, and
 * what is logged when nothing can be read. The root is process-wide state: the fixture points it
 * at a temporary folder before each test and clears it afterwards. The last test runs without the
 * fixture, because it checks how the root is found when none has been set.
 */
#include "engine/platform/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/temp_dir.h"

namespace hw {
namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { set_assets_root(dir.path()); }
    // An empty path clears the root. The folder is a member, so it is removed only after this has
    // run and the root does not outlive it.
    void TearDown() override { set_assets_root({}); }
    hw::TempDir dir;
};

TEST_F(ResourcesTest, LoadsTextResourcesByName) {
    // Load is given neither "Resources/" nor ".txt" and adds both. The bytes must come back
    // unchanged, line ends and UTF-8 included.
    hw::TempDir::write(dir / "Resources/Translations/french_shop.txt", "Bonjour\r\nÉpicerie\n");
    hw::TempDir::write(dir / "Resources/Bosses/Fart King.txt", "hp=3");
    EXPECT_EQ(Resources::Load("Translations/french_shop"), "Bonjour\r\nÉpicerie\n");
    EXPECT_EQ(Resources::Load("Bosses/Fart King"), "hp=3");
    EXPECT_EQ(Resources::Load("Bosses/Nobody"), std::nullopt);
    EXPECT_EQ(Resources::Load("Bosses"), std::nullopt);  // a folder is not a resource
}

TEST_F(ResourcesTest, NamesThatCouldLeaveTheAssetsAreRefused) {
    hw::TempDir::write(dir / "Resources/x.txt", "x");
    // "../Resources/x" would lead back to the file that exists, yet it is refused for its "..".
    // The NUL case needs the explicit length 6, as a plain literal would end at "x" and name a
    // real resource.
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"", "empty"},
        {"../Resources/x", ".."},
        {"Translations/../../secret", ".."},
        {"..", ".."},
        {"/etc/passwd", "absolute"},
        {"Translations\\french", "backslash"},
        {std::string("x\0.txt", 6), "NUL"},
    };
    for (const auto& [name, why] : cases) {
        log::Capture capture;
        EXPECT_EQ(Resources::Load(name), std::nullopt) << name;
        EXPECT_EQ(safe_asset_path(name), std::nullopt) << name;
        // One refusal from Load and one from safe_asset_path.
        EXPECT_EQ(capture.count("Refused"), 2u) << name;
        EXPECT_TRUE(capture.contains(log::Level::Warning, why)) << name;
        for (const log::Line& line : capture.lines()) {
            EXPECT_EQ(line.text.find('\0'), std::string::npos);
        }
    }
}

// What cannot be read as a text resource reads as nothing, with one line saying why; a missing
// one is left to the caller to report.
TEST_F(ResourcesTest, UnreadableResourcesSayWhyAndMissingOnesStayQuiet) {
    // A folder that carries the extension, so the full name exists but is not a file.
    std::filesystem::create_directories(dir / "Resources/folder.txt");
    hw::TempDir::write(dir / "Resources/huge.txt", "");
    // resize_file sets the length without the test writing 16 MiB. One byte over the limit is
    // refused, exactly the limit is read.
    std::filesystem::resize_file(dir / "Resources/huge.txt", Resources::kMaxBytes + 1);
    hw::TempDir::write(dir / "Resources/largest.txt", "");
    std::filesystem::resize_file(dir / "Resources/largest.txt", Resources::kMaxBytes);
    // Name, whether it is read, and the expected warning; nullptr means that nothing may be
    // logged.
    const std::vector<std::tuple<const char*, bool, const char*>> cases = {
        {"folder", false, "\"Resources/folder.txt\" is a folder, not a file; it is not read"},
        {"huge", false, "\"Resources/huge.txt\" is larger than 16777216 bytes (16777217)"},
        {"largest", true, nullptr},
        {"missing", false, nullptr},
    };
    for (const auto& [name, read, warning] : cases) {
        SCOPED_TRACE(name);
        log::Capture capture;
        EXPECT_EQ(Resources::Load(name).has_value(), read);
        EXPECT_EQ(capture.lines().size(), warning ? 1u : 0u);
        if (warning) {
            EXPECT_TRUE(capture.contains(log::Level::Warning, warning));
        }
    }
}

TEST_F(ResourcesTest, SafePathsJoinUnderTheRoot) {
    // Unlike Load, this adds no folder and no extension to the name.
    EXPECT_EQ(safe_asset_path("Models/cart.model"), dir / "Models/cart.model");
    EXPECT_EQ(safe_asset_path("Music/battle - Pit of Fury.ogg"),
              dir / "Music/battle - Pit of Fury.ogg");
}

TEST(AssetsRoot, EnvironmentWinsThenTheFolderBesideTheProgram) {
    // Cleared before each look-up, so that a root set earlier cannot answer in its place.
    set_assets_root({});
    ::setenv("HW_ASSETS", "/somewhere/assets", 1);
    EXPECT_EQ(assets_root(), "/somewhere/assets");
    ::unsetenv("HW_ASSETS");
    set_assets_root({});
    // The test program sits in the build folder, one below the source tree's assets.
    EXPECT_TRUE(std::filesystem::exists(assets_root() / "Resources/settings.txt")) << assets_root();
}

}  // namespace
}  // namespace hw
