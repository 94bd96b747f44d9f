// The cosmetics content can never drift from the catalogue: every shop item has a model and
// metadata, the loot list names only real variants and gives every one of them, the roster wears
// real items, and every emote rig has its looping clip.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/anim/clip_parser.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/resources.h"
#include "engine/render/model_recipe.h"
#include "game/cosmetics/loadout_manager.h"
#include "game/cosmetics/loot_entry.h"
#include "game/cosmetics/skin_category.h"
#include "game/cosmetics/skin_meta.h"
#include "game/cosmetics/skins_control.h"

namespace {

// Builds the path of one file of an item. The extension brings its own dot, so ("Hair",
// "hat-cowboy", ".txt") gives Skins/Prefabs/Hair/hat-cowboy.txt under the assets root. The key is
// copied into a std::string first because a string_view cannot be joined to the extension with +.
std::filesystem::path ItemFile(std::string_view folder, std::string_view key, const char* ext) {
    return hw::assets_root() / "Skins/Prefabs" / folder / (std::string(key) + ext);
}

struct Item {
    std::string folder;
    SkinMeta meta;
};

// Collects the catalogue by key alone, without the category, so two items sharing a key would
// collapse into one entry. The first test guards against that by demanding unique keys.
std::map<std::string, Item> AllItems() {
    std::map<std::string, Item> items;
    for (const skin_category_info& c : kSkinCategories)
        for (std::string_view key : ShopItemKeys(c.category)) {
            // A metadata file that cannot be read still yields an entry, with a default SkinMeta.
            // The item then counts as existing, and the missing file itself is reported by the
            // first test.
            auto text = hw::read_file_bytes(ItemFile(c.folder, key, ".txt"));
            items[std::string(key)] = {std::string(c.folder),
                                       text ? ParseSkinMetadata(*text, "") : SkinMeta{}};
        }
    return items;
}

TEST(CosmeticsContent, EveryShopItemHasAModelAndMetadataInEveryLanguage) {
    // The expected size of each category is written out by hand, so adding or removing a shop item
    // means changing its number here too.
    const std::pair<skin_category, size_t> counts[] = {
        {skin_category::carts, 1},    {skin_category::emotes, 7}, {skin_category::hair_styles, 30},
        {skin_category::outfits, 20}, {skin_category::eyes, 31},  {skin_category::mouth, 34}};
    // Declared outside the category loop so that uniqueness holds across the whole catalogue and
    // not just within one category.
    std::set<std::string> keys;
    for (const auto& [category, count] : counts) {
        const skin_category_info& c = *SkinCategoryInfo(category);
        ASSERT_EQ(ShopItemKeys(category).size(), count) << c.name;
        for (std::string_view key : ShopItemKeys(category)) {
            SCOPED_TRACE(std::string(key));
            EXPECT_TRUE(keys.insert(std::string(key)).second) << "item keys are unique";
            // Takes the key up to and including its first dash: "hat-cowboy" has it at 3, so
            // substr(0, 4) gives "hat-". Without a dash, npos + 1 wraps to 0 and the empty prefix
            // fails the checks below.
            const std::string prefix(key.substr(0, key.find('-') + 1));
            // Hair styles and hats share one category, so two prefixes are allowed here, while the
            // other categories must use their loadout key.
            if (category == skin_category::hair_styles)
                EXPECT_TRUE(prefix == "hair-" || prefix == "hat-");
            else
                EXPECT_EQ(prefix, std::string(c.loadout_key) + "-") << "a " << c.name << " key";
            // The capture has to exist before the recipe is loaded. Each line logged by the load
            // becomes a failure of its own, carrying the logged text.
            hw::log::Capture logs;
            const hw::ModelRecipe recipe = hw::load_model_recipe(ItemFile(c.folder, key, ".model"));
            for (const hw::log::Line& line : logs.lines()) ADD_FAILURE() << line.text;
            auto text = hw::read_file_bytes(ItemFile(c.folder, key, ".txt"));
            ASSERT_TRUE(text) << "metadata";
            // The same text is parsed once per language. The empty string stands first and is also
            // the value AllItems passes.
            for (const char* lang :
                 {"", "french", "indonesian", "italian", "portuguese", "spanish", "vietnamese"}) {
                const SkinMeta meta = ParseSkinMetadata(*text, lang);
                EXPECT_FALSE(meta.FullName.empty()) << lang;
                ASSERT_FALSE(meta.Variants.empty());
                for (const VariantMeta& v : meta.Variants) {
                    // The name may be absent as well as empty, so its presence is tested before it
                    // is dereferenced.
                    EXPECT_TRUE(v.Name && !v.Name->empty()) << lang << " " << v.Id;
                    EXPECT_TRUE(v.Rarity) << v.Id;
                }
            }
        }
    }
}

TEST(CosmeticsContent, TheLootListGivesEveryVariantOfRealItemsOnce) {
    const auto items = AllItems();
    const auto text = hw::Resources::Load("lootlist");
    ASSERT_TRUE(text);
    // Pairs of item key and variant id already handed out. It serves twice: a failed insert
    // reveals a duplicate, and the closing loop looks for variants that never got in.
    std::set<std::pair<std::string, int32_t>> given;
    for (const LootEntry& e : ParseLootList(*text)) {
        SCOPED_TRACE(e.baseKey);
        auto it = items.find(e.baseKey);
        ASSERT_NE(it, items.end()) << "no such item";
        EXPECT_EQ(e.category, it->second.folder);
        ASSERT_FALSE(e.variantIds.empty());
        EXPECT_LT(SkinsControl::GetRarityRank(e.rarity), 5) << e.rarity;
        for (int32_t id : e.variantIds) {
            EXPECT_GE(id, 0);
            // Variant ids are zero-based positions in Variants: an item with three variants
            // accepts 0, 1 and 2, and refuses 3.
            EXPECT_LT(id, static_cast<int32_t>(it->second.meta.Variants.size()))
                << "no such variant";
            EXPECT_TRUE(given.insert({e.baseKey, id}).second) << "given twice: " << id;
        }
    }
    // The reverse direction: the loop above shows that what is listed exists, this one that what
    // exists is listed.
    for (const auto& [key, item] : items)
        for (size_t v = 0; v < item.meta.Variants.size(); v++)
            EXPECT_TRUE(given.count({key, static_cast<int32_t>(v)})) << key << " variant " << v;
}

TEST(CosmeticsContent, TheRosterWearsRealItemsAndEveryEmoteHasItsClip) {
    const auto items = AllItems();
    for (int id = 0; id < LoadoutManager::NumLoadouts(); id++) {
        const CharacterLoadout l = LoadoutManager::GetLoadoutById(id);
        SCOPED_TRACE(l.Name);
        // The pointers refer to strings inside the local copy l, which therefore has to outlive
        // this table.
        const std::pair<const std::string*, int32_t> parts[] = {
            {&l.Eyes, l.EyesVariant},
            {&l.Mouth, l.MouthVariant},
            {&l.Hair, l.HairVariant},
            {&l.Body, l.BodyVariant},
            {&l.IntroAnimation, l.IntroVariant}};
        for (const auto& [key, variant] : parts) {
            auto it = items.find(*key);
            ASSERT_NE(it, items.end()) << *key;
            EXPECT_LT(variant, static_cast<int32_t>(it->second.meta.Variants.size())) << *key;
        }
        EXPECT_GT(l.Age, 0);
        EXPECT_FALSE(l.Description.empty());
    }
    // The blank figure of a challenger not yet revealed.
    for (const auto& [folder, key] :
         {std::pair{"Eyes", "eyes-none"}, std::pair{"Mouths", "mouth-none"},
          std::pair{"Bodies", "body-none"}, std::pair{"Hair", "hair-none"}})
        EXPECT_TRUE(std::filesystem::exists(ItemFile(folder, key, ".model"))) << key;
    for (std::string_view key : ShopItemKeys(skin_category::emotes)) {
        SCOPED_TRACE(std::string(key));
        auto text = hw::read_file_bytes(ItemFile("Emotes", key, ".clip"));
        ASSERT_TRUE(text);
        // Opened after the file is read, so only what the parser logs can fail the check below.
        hw::log::Capture logs;
        const hw::AnimationClip clip = hw::parse_clip(*text, key);
        EXPECT_TRUE(logs.lines().empty());
        EXPECT_EQ(clip.name, key);
        EXPECT_GT(clip.length, 0.0f);
        const hw::ModelRecipe rig = hw::load_model_recipe(ItemFile("Emotes", key, ".model"));
        // Children are named by slash-separated paths from the rig's root. The clip's tracks are
        // looked up the same way below, so renaming a node in a rig also breaks each track that
        // names it.
        for (const char* child :
             {"body", "hand1", "hand2", "head", "head/eyes", "head/mouth", "head/hairhatmodel"})
            EXPECT_NE(rig.root.find(child), nullptr) << child;
        for (const hw::AnimTrack& t : clip.tracks)
            EXPECT_NE(rig.root.find(t.path), nullptr) << t.path;
    }
}

}  // namespace
