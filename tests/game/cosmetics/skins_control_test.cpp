/*
 * Checks the catalogue of loot entries and the saved unlocks behind it: saving, recovery from
 * damage, rarity order and random picks. Start installs a loot list and initializes SkinsControl,
 * which also loads unlocked_items.txt from the data folder; winning a new variant saves that file
 * and keeps the previous one as a backup. A second Start in a test therefore acts as a restart,
 * with the files carrying the state across.
 */
#include "game/cosmetics/skins_control.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/random.h"
#include "engine/platform/temp_dir.h"
#include "game/level/level_random.h"

namespace {

// A fresh catalogue over a loot list of the test's own and an empty data folder.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        hw::set_data_dir(dir_.path());
        hw::PlayerPrefs::ResetInstance();
        SkinsControl::ResetStatics();
    }
    void TearDown() override {
        SkinsControl::ResetStatics();
        hw::PlayerPrefs::ResetInstance();
        hw::set_data_dir({});
        hw::Random::Reset();
    }
    // Clears what is in memory but not the folder, so a later call reads what was saved before it.
    // The reader holds its own copy of the text and stays usable after this function returns.
    void Start(std::string lootlist) {
        SkinsControl::ResetStatics();
        SkinsControl::SetLootListReader(
            [lootlist] { return std::optional<std::string>(lootlist); });
        SkinsControl::Initialize();
    }
    std::filesystem::path file() const { return dir_ / "unlocked_items.txt"; }

    hw::TempDir dir_;
};

TEST_F(Catalogue, RarityRanksAndWeights) {
    struct Case {
        const char* rarity;
        int rank;
        std::optional<int> weight;
    };
    // Names match exactly, case included. An unknown one ranks 999, behind the known ones, and has
    // no weight.
    const Case cases[] = {{"Common", 0, 15},
                          {"Rare", 1, 10},
                          {"Ultra Rare", 2, 5},
                          {"Epic", 3, 2},
                          {"Legendary", 4, 1},
                          {"common", 999, std::nullopt},
                          {"Mythic", 999, std::nullopt},
                          {"", 999, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rarity);
        EXPECT_EQ(SkinsControl::GetRarityRank(c.rarity), c.rank);
        EXPECT_EQ(SkinsControl::GetRarityWeight(c.rarity), c.weight);
    }
}

TEST_F(Catalogue, UnlocksRoundTripWithTheirTimes) {
    // A line is key, variant and an optional time, split by bars. Blanks around the parts and
    // leading zeros are accepted, and a line without a time loads as time 0.
    hw::TempDir::write(file(),
                       "hat-cowboy|2|638000000000000000\n"
                       "cart-ol reliable|0\n"
                       "  body-karen|007|5  \n"
                       "hair-afro| 3 | 9\n"
                       "\n");
    Start("");
    EXPECT_TRUE(SkinsControl::IsUnlocked("hat-cowboy", 2));
    EXPECT_EQ(SkinsControl::GetUnlockTime("hat-cowboy", 2), 638000000000000000);
    EXPECT_TRUE(SkinsControl::IsUnlocked("cart-ol reliable", 0));
    EXPECT_EQ(SkinsControl::GetUnlockTime("cart-ol reliable", 0), 0);
    EXPECT_TRUE(SkinsControl::IsUnlocked("body-karen", 7));
    EXPECT_EQ(SkinsControl::GetUnlockTime("hair-afro", 3), 9) << "numbers may have blanks around";
    EXPECT_FALSE(SkinsControl::IsUnlocked("hat-cowboy", 1));

    const int64_t before = UnlockStore::NowTicks();
    SkinsControl::UnlockEquipmentSpecificVariant("eyes-laser", 1);
    const int64_t t = SkinsControl::GetUnlockTime("eyes-laser", 1);
    EXPECT_GE(t, before);
    EXPECT_LE(t, UnlockStore::NowTicks());
    // Saving writes the store in one plain form: 007 becomes 7, blanks go, and time 0 is left out.
    // Loaded entries keep their order and the new one comes last.
    EXPECT_EQ(hw::TempDir::read(file()),
              "hat-cowboy|2|638000000000000000\ncart-ol reliable|0\nbody-karen|7|5\nhair-afro|3|9\n"
              "eyes-laser|1|" +
                  std::to_string(t) + "\n");

    // Owning it already: the first time stays and the file is not written.
    std::filesystem::remove(file());
    SkinsControl::UnlockEquipmentSpecificVariant("eyes-laser", 1);
    EXPECT_EQ(SkinsControl::GetUnlockTime("eyes-laser", 1), t);
    EXPECT_FALSE(std::filesystem::exists(file()));

    // A restart reads back what was saved.
    SkinsControl::UnlockEquipmentSpecificVariant("mouth-beard", 0);
    Start("");
    // The file was deleted above, so finding this entry shows that the last save wrote the whole
    // store from memory, not just the newest unlock.
    EXPECT_EQ(SkinsControl::GetUnlockTime("eyes-laser", 1), t);
    EXPECT_TRUE(SkinsControl::IsUnlocked("mouth-beard", 0));
    EXPECT_TRUE(SkinsControl::IsUnlocked("body-karen", 7));
}

TEST_F(Catalogue, ADamagedFileIsSetAsideAndNothingOwnedIsLost) {
    Start("");
    SkinsControl::UnlockEquipmentSpecificVariant("hat-army", 0);
    SkinsControl::UnlockEquipmentSpecificVariant("hat-army", 1);  // hat-army|0 becomes the backup
    ASSERT_TRUE(std::filesystem::exists(UnlockStore::BackupPath(file())));
    // Three of the four lines are bad: a variant that is no number, a line without fields and a
    // time that is no number. The last one still names a variant, so it is counted as unreadable
    // and loaded as well.
    hw::TempDir::write(file(), "hat-army|1|77\nhat-army|one\n\x01garbage\nhair-afro|3|notatime\n");

    hw::log::Capture logs;
    Start("");
    EXPECT_TRUE(logs.contains(hw::log::Level::Warning, "is damaged (3 unreadable line(s))"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "unlocked_items.txt.damaged-1"));
    EXPECT_TRUE(SkinsControl::IsUnlocked("hat-army", 1));
    EXPECT_EQ(SkinsControl::GetUnlockTime("hat-army", 1), 77);
    EXPECT_TRUE(SkinsControl::IsUnlocked("hair-afro", 3));  // loaded, without its time
    EXPECT_EQ(SkinsControl::GetUnlockTime("hair-afro", 3), 0);
    EXPECT_TRUE(SkinsControl::IsUnlocked("hat-army", 0));  // from the backup
    // The recovered store is written back cleanly.
    UnlockStore check;
    // Parse returns how many lines it could not read. The three entries are hat-army 1 and
    // hair-afro 3 from the damaged file and hat-army 0 from the backup.
    EXPECT_EQ(check.Parse(hw::TempDir::read(file())), 0u);
    EXPECT_EQ(check.size(), 3u);
}

// A data folder that cannot be written says so once, not at every unlock; what was won stays
// owned and is all written by the first save that works again.
TEST_F(Catalogue, AnUnwritableFolderIsReportedOnceAndNothingWonIsLost) {
    // Running as root ignores permissions: a file where the folder should be blocks writes too.
    const std::filesystem::path blocked = dir_ / "blocked";
    hw::TempDir::write(blocked, "a file, not a folder");
    hw::set_data_dir(blocked);
    Start("");
    hw::log::Capture logs;
    for (int v = 0; v < 11; v++) SkinsControl::UnlockEquipmentSpecificVariant("hat-army", v);
    EXPECT_EQ(logs.count("Failed to save unlocked items: Could not save"), 1u);
    EXPECT_TRUE(SkinsControl::IsUnlocked("hat-army", 10));
    // With the blocking file gone, the next save can create the folder itself. It must write
    // variants 0 to 11, eleven of them won while saving failed.
    std::filesystem::remove(blocked);
    SkinsControl::UnlockEquipmentSpecificVariant("hat-army", 11);
    EXPECT_TRUE(logs.contains(hw::log::Level::Info, "Unlocked items are saved again"));
    UnlockStore check;
    EXPECT_EQ(check.Parse(hw::TempDir::read(blocked / "unlocked_items.txt")), 0u);
    EXPECT_GE(check.size(), 12u);
}

TEST_F(Catalogue, AMissingFileComesBackFromItsBackup) {
    Start("");
    SkinsControl::UnlockEquipmentSpecificVariant("hat-army", 0);
    // This second save turns the file holding variant 0 alone into the backup. Variant 1 is not in
    // it, so the test doesn't ask for that one after the restart.
    SkinsControl::UnlockEquipmentSpecificVariant("hat-army", 1);
    std::filesystem::remove(file());
    Start("");
    EXPECT_TRUE(SkinsControl::IsUnlocked("hat-army", 0));
    EXPECT_TRUE(std::filesystem::exists(file()));
}

TEST_F(Catalogue, WhatAnInterruptedSaveLeftIsClearedAtStart) {
    Start("");
    SkinsControl::UnlockEquipmentSpecificVariant("hat-army", 0);
    SkinsControl::UnlockEquipmentSpecificVariant("hat-army", 1);
    // An atomic save writes a temporary file and then renames it, so one that is cut short leaves
    // the temporary file behind; here it is the backup's.
    const std::filesystem::path bak_tmp = hw::atomic_temp_path(UnlockStore::BackupPath(file()));
    hw::TempDir::write(bak_tmp, "hat-army|0\n");
    // A folder where the save's temporary file goes would block every later save.
    std::filesystem::create_directories(hw::atomic_temp_path(file()) / "junk");

    hw::log::Capture logs;
    Start("");
    EXPECT_FALSE(std::filesystem::exists(bak_tmp));
    EXPECT_TRUE(logs.contains(hw::log::Level::Warning, "in the way of saving; set aside as"));
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "unlocked_items.txt.tmp.damaged-1"));
    SkinsControl::UnlockEquipmentSpecificVariant("hair-afro", 2);
    UnlockStore saved;
    saved.Load(file());
    EXPECT_TRUE(saved.Contains(UnlockStore::UnlockKey("hair-afro", 2)));
    EXPECT_TRUE(saved.Contains(UnlockStore::UnlockKey("hat-army", 1)));
}

TEST_F(Catalogue, MissingLootListIsLoggedAndEmpty) {
    hw::log::Capture logs;
    SkinsControl::SetLootListReader([] { return std::optional<std::string>(); });
    SkinsControl::Initialize();
    EXPECT_TRUE(logs.contains(hw::log::Level::Error,
                              "lootlist.txt could not be found in Assets/Resources/!"));
    // With no entries there is nothing left to win, so an empty catalogue counts as fully unlocked
    // and both kinds of pick return nothing.
    EXPECT_TRUE(SkinsControl::EverythingUnlocked());
    EXPECT_FALSE(SkinsControl::PickRandomToUnlock());
    LevelRandom rand(1);
    EXPECT_FALSE(SkinsControl::PickRandomFromCategory("Hair", rand));
}

TEST_F(Catalogue, WeightedPickFollowsTheRarityShares) {
    Start("[Hair]\nc,0,Common\nr,0,Rare\nu,0,Ultra Rare\ne,0,Epic\nl,0,Legendary\n");
    hw::Random::Seed(1234);
    std::map<std::string, int> counts;
    const int n = 33000;
    for (int i = 0; i < n; i++) counts[SkinsControl::PickRandomToUnlock()->rarity]++;
    const std::pair<const char*, int> shares[] = {
        {"Common", 15}, {"Rare", 10}, {"Ultra Rare", 5}, {"Epic", 2}, {"Legendary", 1}};
    for (const auto& [rarity, weight] : shares) {
        // The weights add up to 33, and picking doesn't unlock, so the shares hold for the whole
        // run. Common expects 33000 * 15 / 33 = 15000 draws with a sigma of about 90, so a count
        // within about 362 of that passes.
        const double p = weight / 33.0;
        const double sigma = std::sqrt(n * p * (1 - p));
        EXPECT_NEAR(counts[rarity], n * p, 4 * sigma) << rarity;
    }
}

TEST_F(Catalogue, OneRarityDrawsOnlyTheIndex) {
    Start("[Hair]\na,0,Rare\nb,0,Rare\nc,0,Rare\n");
    hw::Random::Seed(99);
    const std::string picked = SkinsControl::PickRandomToUnlock()->baseKey;
    // The same seed replays the sequence. That a single Range(0, 3) gives the same item shows that
    // no number is spent on choosing a rarity when there is just one.
    hw::Random::Seed(99);
    const int index = hw::Random::Range(0, 3);
    EXPECT_EQ(picked, std::string(1, static_cast<char>('a' + index)));
}

TEST_F(Catalogue, VariantsAreWonInRarityOrder) {
    Start(
        "[Hair]\n"
        "hat, multi-unlock:0/1, Common\n"
        "hat, 2, Rare\n"
        "hat, 3, rare\n"
        "other, 0, Epic\n");
    const auto& e = SkinsControl::AllLootEntries();
    // Nothing ranks below Common, so that line is open at once. The Rare line has to wait until
    // both ids of the Common line are owned.
    EXPECT_TRUE(SkinsControl::AllLowerRankVariantsUnlocked(e[0]));
    EXPECT_FALSE(SkinsControl::AllLowerRankVariantsUnlocked(e[1]));
    EXPECT_FALSE(SkinsControl::AllLowerRankVariantsUnlocked(e[2]));  // no such rarity
    SkinsControl::UnlockEquipmentSpecificVariant("hat", 0);
    EXPECT_FALSE(SkinsControl::AllLowerRankVariantsUnlocked(e[1]));  // Common owned in part
    // Candidates now: the rest of the Common line and the Epic item, never the Rare line.
    hw::Random::Seed(5);
    for (int i = 0; i < 200; i++) EXPECT_NE(SkinsControl::PickRandomToUnlock()->rarity, "Rare");
    SkinsControl::UnlockEquipmentSpecificVariant("hat", 1);
    EXPECT_TRUE(SkinsControl::AllLowerRankVariantsUnlocked(e[1]));
}

TEST_F(Catalogue, MultiUnlockAndEverythingUnlocked) {
    Start("[Bodies]\nsuit, multi-unlock:0/2/3, Common\nsuit, 1, Rare\n[Eyes]\nspy, 0, Epic\n");
    // Unlocking variant 2 brings the other ids of its line, 0 and 3. Variant 1 has a line of its
    // own and stays locked.
    SkinsControl::UnlockEquipmentAndCorrespondingMultiUnlocks("suit", 2);
    for (int v : {0, 2, 3}) EXPECT_TRUE(SkinsControl::IsUnlocked("suit", v)) << v;
    EXPECT_FALSE(SkinsControl::IsUnlocked("suit", 1));
    SkinsControl::UnlockEquipmentAndCorrespondingMultiUnlocks("suit", 1);
    EXPECT_FALSE(SkinsControl::EverythingUnlocked());
    SkinsControl::UnlockEquipmentFromLootEntry(SkinsControl::AllLootEntries()[2]);
    EXPECT_TRUE(SkinsControl::EverythingUnlocked());
    EXPECT_FALSE(SkinsControl::PickRandomToUnlock());
}

TEST_F(Catalogue, PickFromCategoryIgnoresCaseAndUnlocks) {
    Start("loose, 0, Common\n[Eyes]\na, 0, Common\n[EYES]\nb, 1, Rare\n[Hair]\nh, 0, Epic\n");
    SkinsControl::UnlockEquipmentSpecificVariant("a", 0);
    std::map<std::string, int> seen;
    LevelRandom rand(7);
    // Ownership plays no part in this pick: a is unlocked beforehand and still has to turn up.
    for (int i = 0; i < 100; i++)
        seen[SkinsControl::PickRandomFromCategory("eyes", rand)->baseKey]++;
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_GT(seen["a"], 0);
    EXPECT_GT(seen["b"], 0);
    // Two generators with one seed: the first feeds the pick, the second predicts it. The match
    // shows that a pick takes one Next(0, 2) as an index into the category's entries in list
    // order.
    LevelRandom again(7), draws(7);
    EXPECT_EQ(SkinsControl::PickRandomFromCategory("Eyes", again)->baseKey,
              draws.Next(0, 2) == 0 ? "a" : "b");
    EXPECT_FALSE(SkinsControl::PickRandomFromCategory("", again));
}

}  // namespace
