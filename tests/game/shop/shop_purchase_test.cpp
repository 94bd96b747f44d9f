#include "game/shop/shop_purchase.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/headless/harness.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/save_queue.h"
#include "game/cosmetics/skins_control.h"

namespace {

const std::vector<ShopPurchase::Item> kLine{{"body-granny", 1}, {"body-granny", 2}};

// The catalogue as a fresh process reads it from the current data folder.
void FreshCatalogue() {
    SkinsControl::ResetStatics();
    SkinsControl::Initialize();
}

// After a restart: the preferences and the unlocked-items file as they are on disk, with an
// interrupted purchase finished.
void Restart(const std::filesystem::path& data) {
    hw::Harness restarted(data);
    FreshCatalogue();
    ShopPurchase::FinishInterrupted();
}

// With saves made in the background, the journal that can finish a purchase after a crash is
// removed only once the payment is on disk: a slow disk still holds the saving thread when the
// purchase returns.
TEST(ShopPurchase, TheJournalGoesOnlyOnceThePaymentIsOnDisk) {
    hw::Harness harness;
    hw::PlayerPrefs::Instance().SetInt("total_hoard", 1000);
    hw::PlayerPrefs::Instance().Save();
    FreshCatalogue();
    hw::SaveQueue::SetInBackground(true);
    hw::SaveQueue::Run(harness.data_dir() / "slow.txt",
                       [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); });
    ASSERT_TRUE(ShopPurchase::Spend("total_hoard", 400, kLine));
    const bool journal_left = std::filesystem::exists(ShopPurchase::JournalPath());
    const std::string on_disk =
        hw::read_file_bytes(harness.data_dir() / "prefs.txt").value_or(std::string());
    hw::SaveQueue::SetInBackground(false);
    EXPECT_FALSE(journal_left);
    EXPECT_NE(on_disk.find("600"), std::string::npos) << on_disk;
}

// The process is killed at each step of a purchase; after a restart the payment and the items
// always go together, never one without the other and never given twice.
TEST(ShopPurchase, AKillAtAnyStepLeavesPaymentAndItemsTogether) {
    // Forked, so the child writes into this harness's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const char* step : {"begin", "journal written", "unlocks saved", "prefs saved"}) {
        SCOPED_TRACE(step);
        std::filesystem::path data;
        {
            hw::Harness first;
            data = first.data_dir();
            hw::PlayerPrefs::Instance().SetInt("total_hoard", 1000);
            hw::PlayerPrefs::Instance().Save();
            FreshCatalogue();
            EXPECT_EXIT(
                {
                    ShopPurchase::SetStepHookForTests([step](std::string_view at) {
                        if (at == step) _exit(3);
                    });
                    ShopPurchase::Spend("total_hoard", 400, kLine);
                    _exit(0);
                },
                ::testing::ExitedWithCode(3), "");
            // The folder outlives this harness: the next one reads what the killed one left.
            std::filesystem::copy(data, data.string() + "-kept",
                                  std::filesystem::copy_options::recursive);
        }
        data = data.string() + "-kept";
        Restart(data);
        {
            hw::Harness after(data);
            FreshCatalogue();
            const int rolls = hw::PlayerPrefs::Instance().GetInt("total_hoard");
            const bool owned = SkinsControl::IsUnlocked("body-granny", 1);
            EXPECT_EQ(owned, SkinsControl::IsUnlocked("body-granny", 2));
            if (std::string(step) == "begin") {
                EXPECT_EQ(rolls, 1000);
                EXPECT_FALSE(owned);
            } else {
                EXPECT_EQ(rolls, 600);
                EXPECT_TRUE(owned);
            }
            EXPECT_FALSE(std::filesystem::exists(ShopPurchase::JournalPath()));
            // A second restart changes nothing more.
            ShopPurchase::FinishInterrupted();
            EXPECT_EQ(hw::PlayerPrefs::Instance().GetInt("total_hoard"), rolls);
        }
        std::filesystem::remove_all(data);
    }
}

TEST(ShopPurchase, SpendRefusesWhatTheBalanceDoesNotCover) {
    hw::Harness h;
    FreshCatalogue();
    hw::PlayerPrefs::Instance().SetInt("total_hoard_gold", 39);
    EXPECT_FALSE(ShopPurchase::Spend("total_hoard_gold", 40, {{"hair-dylan", 3}}));
    EXPECT_EQ(hw::PlayerPrefs::Instance().GetInt("total_hoard_gold"), 39);
    EXPECT_FALSE(SkinsControl::IsUnlocked("hair-dylan", 3));
    EXPECT_TRUE(ShopPurchase::Spend("total_hoard_gold", 39, {{"hair-dylan", 2}}));
    EXPECT_EQ(hw::PlayerPrefs::Instance().GetInt("total_hoard_gold"), 0);
    EXPECT_TRUE(SkinsControl::IsUnlocked("hair-dylan", 2));
}

TEST(ShopPurchase, JournalTextReadsBackAndRefusesDamage) {
    ShopPurchase::Record r{"total_hoard", 800, 400, {{"body-granny", 1}, {"body-granny", 2}}};
    const std::string text = ShopPurchase::Format(r);
    EXPECT_EQ(text, "pay|total_hoard|800|400\nitem|body-granny|1\nitem|body-granny|2\nend\n");
    ShopPurchase::Record back;
    ASSERT_TRUE(ShopPurchase::Parse(text, back));
    EXPECT_EQ(back.currency, "total_hoard");
    EXPECT_EQ(back.after, 400);
    EXPECT_EQ(back.items, r.items);
    for (const char* bad :
         {"", "pay|total_hoard|800|400\n", "item|x|1\nend\n", "pay|total_hoard|8x0|400\nend\n",
          "pay||1|0\nend\n", "pay|total_hoard|800|400\nend\nitem|a|1\n"})
        EXPECT_FALSE(ShopPurchase::Parse(bad, back)) << bad;

    // A damaged journal on disk is dropped with a log line; nothing is given or taken.
    hw::Harness h;
    hw::PlayerPrefs::Instance().SetInt("total_hoard", 800);
    std::filesystem::create_directories(ShopPurchase::JournalPath().parent_path());
    FILE* f = std::fopen(ShopPurchase::JournalPath().c_str(), "w");
    std::fputs("pay|total_hoard|800|40", f);
    std::fclose(f);
    ShopPurchase::FinishInterrupted();
    EXPECT_EQ(hw::PlayerPrefs::Instance().GetInt("total_hoard"), 800);
    EXPECT_FALSE(std::filesystem::exists(ShopPurchase::JournalPath()));
    EXPECT_TRUE(h.logs().contains("does not read as a purchase"));
}

}  // namespace
