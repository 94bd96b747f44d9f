#include "engine/platform/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/platform/temp_dir.h"

namespace hw {
namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { set_assets_root(dir.path()); }
    void TearDown() override { set_assets_root({}); }
    hw::TempDir dir;
};

TEST_F(ResourcesTest, LoadsTextResourcesByName) {
    hw::TempDir::write(dir / "Resources/Translations/french_shop.txt", "Bonjour\r\nÉpicerie\n");
    hw::TempDir::write(dir / "Resources/Bosses/Fart King.txt", "hp=3");
    EXPECT_EQ(Resources::Load("Translations/french_shop"), "Bonjour\r\nÉpicerie\n");
    EXPECT_EQ(Resources::Load("Bosses/Fart King"), "hp=3");
    EXPECT_EQ(Resources::Load("Bosses/Nobody"), std::nullopt);
    EXPECT_EQ(Resources::Load("Bosses"), std::nullopt);  // a folder is not a resource
}

TEST_F(ResourcesTest, NamesThatCouldLeaveTheAssetsAreRefused) {
    hw::TempDir::write(dir / "Resources/x.txt", "x");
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
        EXPECT_EQ(capture.count("Refused"), 2u) << name;
        EXPECT_TRUE(capture.contains(log::Level::Warning, why)) << name;
        for (const log::Line& line : capture.lines()) {
            EXPECT_EQ(line.text.find('\0'), std::string::npos);
        }
    }
}

TEST_F(ResourcesTest, SafePathsJoinUnderTheRoot) {
    EXPECT_EQ(safe_asset_path("Models/cart.model"), dir / "Models/cart.model");
    EXPECT_EQ(safe_asset_path("Music/battle - Pit of Fury.ogg"),
              dir / "Music/battle - Pit of Fury.ogg");
}

TEST(AssetsRoot, EnvironmentWinsThenTheFolderBesideTheProgram) {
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
