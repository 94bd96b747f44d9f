/*
 * Checks how key=value text is parsed and how Settings::Get and GetInt answer from it. Parse is
 * tried on text directly, while the look-ups read Resources/settings.txt under the assets root.
 * The table is kept between calls, so a test that changes the root or the file must call Reset
 * before new values show. Warnings may name a key or a line number, but not a value.
 */
#include "engine/platform/settings.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "engine/platform/temp_dir.h"

namespace hw {
namespace {

TEST(Settings, ParsesKeyValueLines) {
    log::Capture capture;
    // Only the first "=" splits, so the url keeps its own. Blanks and the carriage return around a
    // value go, the later "dup" wins, and "empty" stays as an entry with an empty value.
    const Settings::Table table = Settings::Parse(
        "# comment = not a setting\n"
        "\n"
        "  spaced  =  value with blanks  \r\n"
        "url=https://example.test/a?b=c\n"
        "dup=1\n"
        "dup=2\n"
        "empty=\n"
        "my_secret_key_abc\n"
        "=orphan\n"
        "last=no newline");
    const Settings::Table expected = {{"spaced", "value with blanks"},
                                      {"url", "https://example.test/a?b=c"},
                                      {"dup", "2"},
                                      {"empty", ""},
                                      {"last", "no newline"}};
    EXPECT_EQ(table, expected);
    EXPECT_EQ(capture.count("ignored"), 2u);
    EXPECT_TRUE(capture.contains("line 8"));
    EXPECT_FALSE(capture.contains("secret"));  // a broken line may hold a secret
}

class SettingsResourceTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Without this, a table read from one test's folder would still answer in the next.
        Settings::Reset();
        set_assets_root({});
    }
};

TEST_F(SettingsResourceTest, TheShippedSettingsAreComplete) {
    // No root is set in this test, so the settings come from the assets that the program finds by
    // itself.
    Settings::Reset();
    log::Capture capture;
    for (const char* key : {"geolocation_service_url", "privacy_policy_url", "community_url",
                            "store_page_url", "store_page_url_iphone", "review_page_url"}) {
        std::optional<std::string> url = Settings::Get(key);
        ASSERT_TRUE(url) << key;
        // rfind from position 0 can match only at the start, which makes it a prefix check.
        EXPECT_EQ(url->rfind("https://", 0), 0u) << key;
    }
    std::optional<std::string> access_key = Settings::Get("geolocation_access_key");
    ASSERT_TRUE(access_key);
    // Only length and kind of characters are checked, so a failure does not print the key.
    EXPECT_EQ(access_key->size(), 15u);
    EXPECT_TRUE(std::all_of(access_key->begin(), access_key->end(), ::isalnum));
    // value_or(0) turns a missing or non-numeric setting into a failure here.
    EXPECT_GT(Settings::GetInt("debug_tap_count").value_or(0), 1);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(SettingsResourceTest, MissingOrBadSettingsWarnWithoutTheirValues) {
    hw::TempDir dir;
    // Both values are words that can be searched for in the log afterwards.
    hw::TempDir::write(dir / "Resources/settings.txt", "service_key=S3CRET\ncount=seven\n");
    set_assets_root(dir.path());
    Settings::Reset();
    log::Capture capture;
    EXPECT_EQ(Settings::Get("nothing"), std::nullopt);
    EXPECT_EQ(Settings::GetInt("count"), std::nullopt);
    EXPECT_EQ(Settings::GetInt("service_key"), std::nullopt);
    EXPECT_EQ(Settings::Get("service_key"), "S3CRET");
    EXPECT_TRUE(capture.contains(log::Level::Warning, "\"nothing\" is missing"));
    EXPECT_TRUE(capture.contains(log::Level::Warning, "\"count\" is not a whole number"));
    EXPECT_FALSE(capture.contains("S3CRET"));
    EXPECT_FALSE(capture.contains("seven"));

    // The table is read once; Reset reads it again.
    hw::TempDir::write(dir / "Resources/settings.txt", "count=8\n");
    // Still nothing, as the table in memory holds "seven" although the file now says 8.
    EXPECT_EQ(Settings::GetInt("count"), std::nullopt);
    Settings::Reset();
    EXPECT_EQ(Settings::GetInt("count"), 8);
}

}  // namespace
}  // namespace hw
