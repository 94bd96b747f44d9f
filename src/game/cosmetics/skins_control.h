#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "game/cosmetics/loot_entry.h"
#include "game/cosmetics/skin_meta.h"
#include "game/cosmetics/unlock_store.h"
#include "game/visuals/custom_color_scheme.h"

namespace hw {
class GameObject;
}  // namespace hw
class LevelRandom;

// The cosmetics catalogue: item metadata, the loot list, which variants the player owns, the
// random unlock picks, and spawning and recolouring item models. One per scene that shows
// items; the loot list and the unlocks are shared by the whole process.
class SkinsControl : public hw::ComponentOf<SkinsControl>, public hw::HasInstance<SkinsControl> {
public:
    // Finish colours, three per finish (the gradient of the finish shader), and the colour the
    // finish is blended toward.
    glm::vec4 col_gold1{0.55f, 0.33f, 0.05f, 1}, col_gold2{1.0f, 0.78f, 0.2f, 1},
        col_gold3{1.0f, 0.96f, 0.66f, 1};
    glm::vec4 col_diamond1{0.42f, 0.7f, 0.95f, 1}, col_diamond2{0.85f, 0.97f, 1.0f, 1},
        col_diamond3{1.0f, 1.0f, 1.0f, 1};
    glm::vec4 col_chaos1{0.95f, 0.1f, 0.55f, 1}, col_chaos2{0.2f, 0.95f, 0.45f, 1},
        col_chaos3{0.25f, 0.35f, 1.0f, 1};
    glm::vec4 col_chaos1_lite{1.0f, 0.62f, 0.8f, 1}, col_chaos2_lite{0.7f, 1.0f, 0.78f, 1},
        col_chaos3_lite{0.7f, 0.76f, 1.0f, 1};
    glm::vec4 col_blend_base_col{1, 1, 1, 0.15f};

    // Item key -> metadata; nothing for an item without a metadata file.
    std::map<std::string, std::optional<SkinMeta>, std::less<>> loaded_skin_data;

    void start() override;

    // ---- Catalogue (process-wide) ----
    static void Initialize();
    static void LoadAllLootEntries();
    static void LoadUnlockedItems();
    static void SaveUnlockedItems();
    static const std::vector<LootEntry>& AllLootEntries();

    static int GetRarityRank(std::string_view rarity);
    // The loot weight of a rarity; nothing for one outside the table.
    static std::optional<int> GetRarityWeight(std::string_view rarity);

    static bool IsUnlocked(std::string_view key, int32_t variant);
    static int64_t GetUnlockTime(std::string_view key, int32_t variant);
    static void UnlockEquipmentSpecificVariant(std::string_view key, int32_t variant);
    static void UnlockEquipmentFromLootEntry(const LootEntry& entry);
    static void UnlockEquipmentAndCorrespondingMultiUnlocks(std::string_view key, int32_t variant);
    static bool AreAllVariantsUnlocked(const LootEntry& entry);
    static bool AllLowerRankVariantsUnlocked(const LootEntry& entry);
    static bool EverythingUnlocked();
    // Global random source; the entry is not unlocked yet.
    static std::optional<LootEntry> PickRandomToUnlock();
    static std::optional<LootEntry> PickRandomFromCategory(std::string_view category,
                                                           LevelRandom& rand);

    // ---- Metadata (this scene's cache) ----
    // The metadata of the item a model or metadata address names; the routine ends once
    // loaded_skin_data holds its entry. Await it from a named variable
    // (`hw::Routine load = LoadSkinMetaData(a); co_await load;`): GCC 12 mishandles
    // temporaries that have destructors inside co_await.
    hw::Routine LoadSkinMetaData(std::string full_path);
    // Parses in the current language (the preference "lang").
    static SkinMeta ParseSkinMetadata(std::string_view contents);
    // The entry for an item key: the metadata, or nullptr while unknown or for none.
    const SkinMeta* MetaFor(std::string_view key) const;
    static std::string ItemKeyOf(std::string_view address);

    // ---- Part instances ----
    using CreatedCallback = std::function<void(hw::GameObject* part)>;
    // Spawns the model at `full_path` under `setParent` (local zero, identity, scale one),
    // recoloured for `variantIndex` unless -1, and calls `onCreated` exactly once, with the copy
    // or with nullptr when it could not be spawned.
    void CreatePrefab(const std::string& full_path, hw::GameObject* setParent,
                      CreatedCallback onCreated, int32_t variantIndex,
                      std::shared_ptr<const CustomColorScheme> customColorScheme = nullptr);
    void ApplyColoursToPrefab(hw::GameObject* root, const VariantMeta* variant,
                              const CustomColorScheme* customColorScheme) const;

    struct PrefabCacheData {
        int usageCount = 0;
        double lastUnusedTime = 0;
        std::vector<uint64_t> handles;  // live copies
        int loaderHolds = 0;            // loads of the template this address still holds
    };
    static constexpr int LRU_CAPACITY = 15;
    static uint64_t RegisterNewInstance(const std::string& address);
    static void NotifyInstanceDestroyed(const std::string& address, uint64_t handle);
    static void CheckUnload();
    static const std::map<std::string, PrefabCacheData>& AddressCache();

    // Forgets every process-wide table (a fresh process for tests).
    static void ResetStatics();
    // Tests read their own loot lists; an empty function restores the resource store.
    static void SetLootListReader(std::function<std::optional<std::string>()> reader);

private:
    hw::Routine ApplyColourSchemeCoroutine(hw::GameObject* instance,
                                           std::weak_ptr<const void> alive, std::string fullPath,
                                           int32_t variantIndex, CreatedCallback onComplete,
                                           std::shared_ptr<const CustomColorScheme> scheme);
    void ColourRenderer(hw::GameObject& object, const VariantMeta& variant,
                        const CustomColorScheme* scheme) const;
};
