#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/picture_cache.h"
#include "engine/platform/temp_dir.h"
#include "game/command_line/level_reporter.h"
#include "game/cosmetics/skins_control.h"
#include "game/cosmetics/unlock_store.h"
#include "game/shop/shop_control.h"
#include "game/shop/shop_purchase.h"
#include "support/level_scene.h"

using level_test::LevelScene;

namespace {

// One level played by the autopilot to its tally, as --report prints it, in `lang` (English when
// empty), keeping store posters in `pictures` (none kept when empty).
nlohmann::json PlayedLevel(int level, const std::string& lang,
                           const std::filesystem::path& pictures) {
    LevelScene s(level, /*autopilot=*/true);
    hw::PictureCache::SetFolder(pictures);
    if (!lang.empty()) {
        hw::PlayerPrefs::Instance().SetString("lang", lang);
        hw::PlayerPrefs::Instance().SetInt("detect_language_initial2", 1);
    }
    const bool ended = s.harness->run_until(
        [] {
            GameController* gc = GameController::Instance;
            return gc && gc->curr_level_status == level_status::finished;
        },
        200.0);
    EXPECT_TRUE(ended) << "level " << level << " in '" << lang << "' never ended";
    const std::optional<std::string> line = LevelReportLine();
    return line ? nlohmann::json::parse(*line) : nlohmann::json();
}

}  // namespace

// The first run draws the store's poster over several frames, the next finds it kept: the
// level must play out the same, since the store does not wait for the poster.
TEST(AutopilotRun, PosterKeptOrDrawnPlaysTheSameLevel) {
    hw::TempDir pictures;
    const nlohmann::json drawn = PlayedLevel(1, "", pictures.path());
    ASSERT_FALSE(std::filesystem::is_empty(pictures.path()));
    const nlohmann::json kept = PlayedLevel(1, "", pictures.path());
    EXPECT_EQ(drawn.value("result", ""), "passed");
    EXPECT_EQ(drawn.dump(), kept.dump());
}

// A boss level types the boss's speech before the store opens: in every language the level
// plays out as in English, only the store's name and motto are translated.
TEST(AutopilotRun, BossLevelPlaysTheSameInEveryLanguage) {
    auto gameplay = [](nlohmann::json report) {
        report.erase("store_name");
        report.erase("store_motto");
        return report.dump();
    };
    const nlohmann::json english = PlayedLevel(3, "", {});
    ASSERT_EQ(english.value("boss", ""), "Turd-nado");
    for (const char* lang :
         {"french", "spanish", "portuguese", "italian", "indonesian", "vietnamese"}) {
        const nlohmann::json other = PlayedLevel(3, lang, {});
        EXPECT_NE(other.value("store_name", ""), english.value("store_name", "")) << lang;
        EXPECT_EQ(gameplay(other), gameplay(english)) << lang;
    }
}

// Levels 1 to 10 in one run with the autopilot pressing every button, through the shop between
// levels. Odd levels bank exactly what they need, even ones bank nothing: those fail twice,
// take the skip offer and move on. In the shop the autopilot opens a mystery box whenever it
// can. The preferences end as the tally and the shop's prices say.
TEST(AutopilotRun, Levels1To10FromLevelToLevel) {
    LevelScene s(1, /*autopilot=*/true);
    LaunchOptions::Current().until_level = 10;
    hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();

    std::map<int, int> attempts;
    int expected_hoard = 0;
    bool banked = false;  // in this attempt
    while (!hw::engine().quit_requested() && hw::engine().time() < 3000.0) {
        s.harness->frames(1);
        GameController* gc = GameController::Instance;
        if (!gc || gc->curr_level_status == level_status::not_started_yet) banked = false;
        if (!gc || banked || gc->curr_level_status != level_status::RUNNING) continue;
        // Scripted banking, then the store closes early to keep the run short.
        banked = true;
        const int level = GameController::level_number;
        attempts[level]++;
        if (level % 2 == 1) {
            gc->collected_this_level = GameController::collect_required;
            expected_hoard += GameController::collect_required;
        }
        gc->TimeUp();
    }

    ASSERT_TRUE(hw::engine().quit_requested());
    for (int level = 1; level <= 9; level++)
        EXPECT_EQ(attempts[level], level % 2 == 1 ? 1 : 2) << "level " << level;
    // Level 10 is the last: it fails once and the run ends without a retry.
    EXPECT_EQ(attempts[10], 1);
    EXPECT_EQ(prefs.GetInt("curr_level"), 10);
    EXPECT_EQ(prefs.GetInt("n_failures"), 1);
    // Every visit spends down to less than one box; the items bought are all owned.
    EXPECT_EQ(prefs.GetInt("total_hoard"), expected_hoard % ShopControl::loot_box_cost);
    EXPECT_FALSE(std::filesystem::exists(ShopPurchase::JournalPath()));
    UnlockStore on_disk;
    on_disk.Load(hw::data_dir() / "unlocked_items.txt");
    EXPECT_GE(on_disk.size(), static_cast<size_t>(expected_hoard / ShopControl::loot_box_cost));
    EXPECT_EQ(prefs.GetInt("total_hoard_gold"), 0);
}
