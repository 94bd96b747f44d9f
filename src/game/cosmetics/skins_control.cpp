/*
 * Keeps the process-wide record of loot entries, unlocks and loaded item models, and spawns and
 * colours item parts. Initialize fills the loot and unlock data once, and the unlock queries and
 * random picks read them. CreatePrefab counts an instance before asking the loader for it and,
 * when a variant is wanted, fetches the item's metadata and colours the copy before the callback
 * gets it. Destroyed parts report back through NotifyInstanceDestroyed, which lets go of the
 * models longest out of use. State that must outlive one scene's SkinsControl sits in the static
 * Catalogue.
 */
#include "game/cosmetics/skins_control.h"

#include <algorithm>
#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/asset_loader.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/random.h"
#include "engine/platform/resources.h"
#include "engine/platform/text_asset.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader_catalog.h"
#include "game/cosmetics/cosmetics_text.h"
#include "game/cosmetics/skin_prefab_instance.h"
#include "game/level/level_random.h"
#include "game/visuals/color_scheme_generator.h"

namespace {

// State shared by every SkinsControl and by static calls made without one, such as a part's
// on_destroy.
struct Catalogue {
    bool _isInitialized = false;
    std::filesystem::path _unlockedItemsFilePath;
    std::vector<LootEntry> _allLootEntries;
    UnlockStore unlocks;
    std::map<std::string, SkinsControl::PrefabCacheData> s_addressCache;
    uint64_t next_handle = 1;
    std::function<std::optional<std::string>()> loot_reader;
    // Metadata earlier scenes read, by address and language (none: the item has no file).
    std::map<std::pair<std::string, std::string>, std::optional<SkinMeta>> read_meta;
};

Catalogue& catalogue() {
    static Catalogue c;
    return c;
}

// Rank orders the rarities for unlocking, lower first. Weight is the share of the draw that a
// whole rarity group gets, however many entries are in it.
struct RarityInfo {
    std::string_view name;
    int rank;
    int weight;
};
// translate-keys: shop column 1
constexpr RarityInfo kRarities[] = {
    {"Common", 0, 15}, {"Rare", 1, 10}, {"Ultra Rare", 2, 5}, {"Epic", 3, 2}, {"Legendary", 4, 1}};

const RarityInfo* FindRarity(std::string_view rarity) {
    for (const RarityInfo& r : kRarities)
        if (r.name == rarity) return &r;
    return nullptr;
}

// The fixed gold a finished slot stands for when a boss's scheme recolours it.
constexpr glm::vec4 kSchemeGold{0.8671875f, 0.85882354f, 0.039215688f, 1.0f};

enum class Finish { none, gold, diamond, chaos, chaos_lite };

// A part shows a single finish, since the gradient is set once per material: the lowest finished
// slot decides, and within a slot gold wins over diamond, then chaos, then chaos_lite. With slot 1
// diamond and slot 3 gold, the result is diamond.
Finish PartFinish(const VariantMeta& v) {
    for (int i = 0; i < kColorSlots; i++) {
        if (v.IsGold[i]) return Finish::gold;
        if (v.IsDiamond[i]) return Finish::diamond;
        if (v.IsChaos[i]) return Finish::chaos;
        if (v.IsChaosLite[i]) return Finish::chaos_lite;
    }
    return Finish::none;
}

// Contains whatever the caller's callback throws, so that an exception does not unwind into the
// asset loader or the colouring coroutine.
template <class Fn>
void Guarded(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        hw::log::info(std::string("Error in SkinsControl.CreatePrefab.onCreated: ") + e.what());
    } catch (...) {
        hw::log::info("Error in SkinsControl.CreatePrefab.onCreated: unknown exception");
    }
}

std::string Slot(const char* property, int k) {
    return property + std::to_string(k);
}

}  // namespace

// ---- Catalogue ----

void SkinsControl::start() {
    Initialize();
}

void SkinsControl::Initialize() {
    Catalogue& c = catalogue();
    if (c._isInitialized) return;
    c._unlockedItemsFilePath = hw::data_dir() / "unlocked_items.txt";
    LoadAllLootEntries();
    LoadUnlockedItems();
    // Set last, so a load that throws leaves the next call free to try again.
    c._isInitialized = true;
}

void SkinsControl::LoadAllLootEntries() {
    Catalogue& c = catalogue();
    c._allLootEntries.clear();
    std::optional<std::string> text =
        c.loot_reader ? c.loot_reader() : hw::Resources::Load("lootlist");
    if (!text) {
        hw::log::error("lootlist.txt could not be found in Assets/Resources/!");
        return;
    }
    c._allLootEntries = ParseLootList(*text);
}

void SkinsControl::LoadUnlockedItems() {
    Catalogue& c = catalogue();
    // Lets this be called without Initialize, which otherwise sets the path.
    if (c._unlockedItemsFilePath.empty())
        c._unlockedItemsFilePath = hw::data_dir() / "unlocked_items.txt";
    c.unlocks.Load(c._unlockedItemsFilePath);
}

void SkinsControl::SaveUnlockedItems() {
    Catalogue& c = catalogue();
    c.unlocks.Save(c._unlockedItemsFilePath);
}

const std::vector<LootEntry>& SkinsControl::AllLootEntries() {
    return catalogue()._allLootEntries;
}

int SkinsControl::GetRarityRank(std::string_view rarity) {
    const RarityInfo* r = FindRarity(rarity);
    return r ? r->rank : 999;
}

std::optional<int> SkinsControl::GetRarityWeight(std::string_view rarity) {
    const RarityInfo* r = FindRarity(rarity);
    return r ? std::optional<int>(r->weight) : std::nullopt;
}

bool SkinsControl::IsUnlocked(std::string_view key, int32_t variant) {
    return catalogue().unlocks.Contains(UnlockStore::UnlockKey(key, variant));
}

int64_t SkinsControl::GetUnlockTime(std::string_view key, int32_t variant) {
    return catalogue().unlocks.Time(UnlockStore::UnlockKey(key, variant));
}

void SkinsControl::UnlockEquipmentSpecificVariant(std::string_view key, int32_t variant) {
    if (!catalogue().unlocks.Add(UnlockStore::UnlockKey(key, variant), UnlockStore::NowTicks()))
        return;
    SaveUnlockedItems();
}

void SkinsControl::UnlockEquipmentFromLootEntry(const LootEntry& entry) {
    for (int32_t id : entry.variantIds) UnlockEquipmentSpecificVariant(entry.baseKey, id);
}

// Unlocks the variant, then the first entry that lists it together with others. With an entry
// holding variants 0, 1 and 2, unlocking 1 also unlocks 0 and 2. Single-variant entries are passed
// over because the first call has already covered them.
void SkinsControl::UnlockEquipmentAndCorrespondingMultiUnlocks(std::string_view key,
                                                               int32_t variant) {
    UnlockEquipmentSpecificVariant(key, variant);
    for (const LootEntry& e : catalogue()._allLootEntries) {
        if (e.baseKey != key || e.variantIds.size() < 2) continue;
        if (std::find(e.variantIds.begin(), e.variantIds.end(), variant) == e.variantIds.end())
            continue;
        // Copied: unlocking saves, and the entry must not move under the loop.
        const LootEntry whole = e;
        UnlockEquipmentFromLootEntry(whole);
        return;
    }
}

// True for an entry with no variant ids, so PickRandomToUnlock skips it.
bool SkinsControl::AreAllVariantsUnlocked(const LootEntry& entry) {
    return std::all_of(entry.variantIds.begin(), entry.variantIds.end(),
                       [&](int32_t id) { return IsUnlocked(entry.baseKey, id); });
}

// Holds an item's rarer entries back until its commoner ones are complete: an Epic entry waits for
// the Common, Rare and Ultra Rare entries of the same key, but not for another Epic. An unknown
// rarity on the entry itself gives false, while other entries with unknown rarities are ignored.
bool SkinsControl::AllLowerRankVariantsUnlocked(const LootEntry& entry) {
    const RarityInfo* own = FindRarity(entry.rarity);
    if (!own) return false;
    for (const LootEntry& e : catalogue()._allLootEntries) {
        if (e.baseKey != entry.baseKey) continue;
        const RarityInfo* r = FindRarity(e.rarity);
        if (r && r->rank < own->rank && !AreAllVariantsUnlocked(e)) return false;
    }
    return true;
}

// An empty loot list also counts as everything unlocked.
bool SkinsControl::EverythingUnlocked() {
    const auto& all = catalogue()._allLootEntries;
    return std::all_of(all.begin(), all.end(),
                       [](const LootEntry& e) { return AreAllVariantsUnlocked(e); });
}

// Draws a rarity by weight first, then an entry within it without weighting. With ten Common
// entries and one Rare entry open, the weights 15 and 10 give Common 60 percent, or 6 percent for
// each entry, and the Rare one 40 percent. Returns nothing when no entry is both incomplete and
// open.
std::optional<LootEntry> SkinsControl::PickRandomToUnlock() {
    std::vector<std::pair<std::string, std::vector<const LootEntry*>>> groups;
    for (const LootEntry& e : catalogue()._allLootEntries) {
        if (AreAllVariantsUnlocked(e) || !AllLowerRankVariantsUnlocked(e)) continue;
        auto g = std::find_if(groups.begin(), groups.end(),
                              [&](const auto& p) { return p.first == e.rarity; });
        if (g == groups.end()) {
            groups.push_back({e.rarity, {}});
            g = groups.end() - 1;
        }
        g->second.push_back(&e);
    }
    if (groups.empty()) return std::nullopt;
    std::vector<std::pair<size_t, int>> weighted;  // group index, weight
    int total = 0;
    for (size_t i = 0; i < groups.size(); i++) {
        std::optional<int> w = GetRarityWeight(groups[i].first);
        if (!w || groups[i].second.empty()) continue;
        weighted.push_back({i, *w});
        total += *w;
    }
    if (weighted.empty()) return std::nullopt;
    size_t chosen = weighted.front().first;
    if (weighted.size() > 1) {
        int r = hw::Random::Range(0, total);
        // Walks the weights until r falls inside one. With Common, Rare and Ultra Rare at 15, 10
        // and 5, an r of 26 becomes 11, then 1, which is below 5 and picks Ultra Rare.
        for (const auto& [index, weight] : weighted) {
            if (r < weight) {
                chosen = index;
                break;
            }
            r -= weight;
        }
    }
    const auto& list = groups[chosen].second;
    return *list[static_cast<size_t>(hw::Random::Range(0, static_cast<int>(list.size())))];
}

// Rarity and unlock state play no part here. The caller's generator is used once when something
// matches and not at all otherwise, so the number of draws depends on the loot list.
std::optional<LootEntry> SkinsControl::PickRandomFromCategory(std::string_view category,
                                                              LevelRandom& rand) {
    // Lines before any section have no category and are never picked by one.
    if (category.empty()) return std::nullopt;
    const std::string wanted = cosmetics_text::ToLowerAscii(category);
    std::vector<const LootEntry*> matches;
    for (const LootEntry& e : catalogue()._allLootEntries)
        if (cosmetics_text::ToLowerAscii(e.category) == wanted) matches.push_back(&e);
    if (matches.empty()) return std::nullopt;
    return *matches[static_cast<size_t>(rand.Next(0, static_cast<int32_t>(matches.size())))];
}

// ---- Metadata ----

std::string SkinsControl::ItemKeyOf(std::string_view address) {
    const size_t slash = address.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? address : address.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    // Cuts only the last extension and keeps a leading dot as part of the name:
    // "Hair/bob.v2.prefab" gives "bob.v2".
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return std::string(name);
}

SkinMeta SkinsControl::ParseSkinMetadata(std::string_view contents) {
    return ::ParseSkinMetadata(contents, hw::PlayerPrefs::Instance().GetString("lang"));
}

const SkinMeta* SkinsControl::MetaFor(std::string_view key) const {
    auto it = loaded_skin_data.find(key);
    return it != loaded_skin_data.end() && it->second ? &*it->second : nullptr;
}

hw::Routine SkinsControl::LoadSkinMetaData(std::string full_path) {
    const std::string key = ItemKeyOf(full_path);
    if (loaded_skin_data.count(key)) co_return;
    std::string address = full_path;
    constexpr std::string_view kPrefab = ".prefab";
    // The metadata sits beside the prefab under the same name: "Hair/bob.prefab" reads
    // "Hair/bob.txt". An address without the suffix is used unchanged.
    if (address.size() >= kPrefab.size() &&
        address.compare(address.size() - kPrefab.size(), kPrefab.size(), kPrefab) == 0)
        address.replace(address.size() - kPrefab.size(), kPrefab.size(), ".txt");

    struct Load {
        bool done = false;
        std::optional<SkinMeta> meta;
    };
    // Shared with the loader's callback, which can then run even after this coroutine's frame is
    // gone.
    auto load = std::make_shared<Load>();
    hw::AssetLoader& loader = hw::AssetLoader::get();
    auto& read_meta = catalogue().read_meta;
    const auto read_key = std::make_pair(address, hw::PlayerPrefs::Instance().GetString("lang"));
    if (auto known = read_meta.find(read_key); known != read_meta.end()) {
        load->meta = known->second;
        // Still answered in a later frame when there is a file, as its load is.
        if (load->meta) {
            hw::WaitAwaiter next = hw::next_frame();
            co_await next;
        }
    } else if (!loader.exists(address)) {
        read_meta.emplace(read_key, std::nullopt);
    } else {
        // A file that did not load is tried again by the next scene.
        loader.load<hw::TextAsset>(
            address,
            [load, address, read_key](std::shared_ptr<hw::TextAsset> text, const std::string&) {
                if (text) {
                    // The parsed result holds its own strings, so the text asset can be released
                    // straight after.
                    load->meta = ParseSkinMetadata(text->text);
                    catalogue().read_meta.emplace(read_key, load->meta);
                    hw::AssetLoader::get().release(address);
                }
                // Set whether or not the text arrived; otherwise a failed load would leave the
                // coroutine waiting.
                load->done = true;
            });
        // A named awaiter: GCC 12 mishandles temporaries with destructors in co_await.
        hw::WaitAwaiter until_loaded = hw::wait_until([load] { return load->done; });
        co_await until_loaded;
    }
    // Another load of the same item may have finished first; its entry stays.
    loaded_skin_data.emplace(key, std::move(load->meta));
}

// ---- Part instances ----

void SkinsControl::CreatePrefab(const std::string& full_path, hw::GameObject* setParent,
                                CreatedCallback onCreated, int32_t variantIndex,
                                std::shared_ptr<const CustomColorScheme> customColorScheme) {
    // Registered before the load starts, so the address counts as in use while the copy is on its
    // way and CheckUnload cannot drop it.
    const uint64_t handle = RegisterNewInstance(full_path);
    // The callback may run after this component's object is gone, so it tests this before calling
    // start_routine.
    std::weak_ptr<const void> self = game_object().life();
    hw::AssetLoader::get().instantiate(
        full_path, setParent,
        [this, self, full_path, handle, onCreated, variantIndex, customColorScheme](
            hw::GameObject* copy, const std::string& error) {
            auto& cache = catalogue().s_addressCache;
            if (!copy) {
                // The template never loaded when the address itself failed.
                if (error != "the parent is gone")
                    hw::log::error("[SkinsControl] InstantiateAsync failed for " +
                                   hw::log::sanitize(full_path) + ".");
                else if (auto it = cache.find(full_path); it != cache.end())
                    it->second.loaderHolds++;
                // Undoes the registration above, since there is no marker to report this handle.
                NotifyInstanceDestroyed(full_path, handle);
                Guarded([&] { onCreated(nullptr); });
                return;
            }
            // Each finished instantiation leaves one hold on the loader's template, which
            // CheckUnload later gives back.
            if (auto it = cache.find(full_path); it != cache.end()) it->second.loaderHolds++;
            auto* marker = copy->add_component<SkinPrefabInstance>();
            marker->address = full_path;
            marker->handle = handle;
            copy->set_local_position(glm::vec3(0.0f));
            copy->set_local_rotation(glm::quat(1, 0, 0, 0));
            copy->set_local_scale(glm::vec3(1.0f));
            // Without a variant, or with no living object to run the coroutine on, the part is
            // delivered in its model's own colours.
            if (variantIndex == -1 || self.expired()) {
                Guarded([&] { onCreated(copy); });
                return;
            }
            start_routine(ApplyColourSchemeCoroutine(copy, copy->life(), full_path, variantIndex,
                                                     onCreated, customColorScheme));
        });
}

hw::Routine SkinsControl::ApplyColourSchemeCoroutine(
    hw::GameObject* instance, std::weak_ptr<const void> alive, std::string fullPath,
    int32_t variantIndex, CreatedCallback onComplete,
    std::shared_ptr<const CustomColorScheme> scheme) {
    hw::Routine metadata = LoadSkinMetaData(fullPath);
    co_await metadata;
    // The part may have been destroyed during the wait, so the raw pointer is used only after this
    // check.
    if (alive.expired()) {
        Guarded([&] { onComplete(nullptr); });
        co_return;
    }
    const SkinMeta* meta = MetaFor(ItemKeyOf(fullPath));
    // An index outside the variant list skips colouring, but the callback still receives the part.
    if (meta && variantIndex >= 0 && variantIndex < static_cast<int32_t>(meta->Variants.size()))
        ApplyColoursToPrefab(instance, &meta->Variants[static_cast<size_t>(variantIndex)],
                             scheme.get());
    Guarded([&] { onComplete(instance); });
}

void SkinsControl::ApplyColoursToPrefab(hw::GameObject* root, const VariantMeta* variant,
                                        const CustomColorScheme* customColorScheme) const {
    if (!variant || !root) return;
    // An empty scheme is passed on as none, because ColourRenderer takes a slot index modulo the
    // number of scheme colours.
    ColourRenderer(
        *root, *variant,
        customColorScheme && !customColorScheme->Colors.empty() ? customColorScheme : nullptr);
    for (const auto& child : root->children())
        ApplyColoursToPrefab(child.get(), variant, customColorScheme);
}

void SkinsControl::ColourRenderer(hw::GameObject& object, const VariantMeta& v,
                                  const CustomColorScheme* scheme) const {
    auto* renderer = object.get_component<hw::MeshRenderer>();
    if (!renderer) return;
    std::array<glm::vec4, kColorSlots> colors = v.Colors;
    // A scheme overrides finishes: a finished slot is recoloured from kSchemeGold just as a plain
    // one is from its own colour. Scheme colours repeat, so two of them serve slots 0 to 4 as 0,
    // 1, 0, 1, 0.
    if (scheme) {
        const size_t n = scheme->Colors.size();
        for (int i = 0; i < kColorSlots; i++) {
            const glm::vec4 source = v.HasFinish(i) ? kSchemeGold : v.Colors[i];
            colors[i] =
                ColorSchemeGenerator::MatchHue(source, scheme->Colors[static_cast<size_t>(i) % n]);
        }
    }
    const Finish finish = PartFinish(v);
    for (hw::Material& m : renderer->materials) {
        if (!scheme && finish != Finish::none) {
            const std::string& shader = m.shader_name();
            const bool unlit = shader == hw::shaders::kUnlitTransparent;
            // Only these two shaders are swapped for a gold counterpart; a material on another
            // shader keeps it and gets no gradient.
            if (unlit || shader == hw::shaders::kColorDetailMap) {
                m.set_shader(unlit ? hw::shaders::kUnlitTransparentColorsGold
                                   : hw::shaders::kColorDetailMapGold);
                const std::array<glm::vec4, 3> gradient =
                    finish == Finish::gold ? std::array{col_gold1, col_gold2, col_gold3}
                    : finish == Finish::diamond
                        ? std::array{col_diamond1, col_diamond2, col_diamond3}
                    : finish == Finish::chaos
                        ? std::array{col_chaos1, col_chaos2, col_chaos3}
                        : std::array{col_chaos1_lite, col_chaos2_lite, col_chaos3_lite};
                for (int k = 0; k < 3; k++)
                    m.set_color(Slot("_Gradient", k), gradient[static_cast<size_t>(k)]);
                m.set_color("_BlendCol", col_blend_base_col);
            }
        }
        for (int i = 0; i < kColorSlots; i++) {
            const int k = i + 1;
            if (!scheme && v.HasFinish(i)) {
                m.set_float(Slot("_Gold", k), 1.0f);
                continue;
            }
            const glm::vec4 c = colors[i];
            // Near zero in all four channels marks a slot to leave alone. Alpha counts, so opaque
            // black sums to 1 and is applied, while #00000000 is skipped.
            if (c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a < 1e-10f) continue;
            m.set_color(Slot("_Col", k), c);
            m.set_float(Slot("_Gold", k), 0.0f);
        }
    }
}

uint64_t SkinsControl::RegisterNewInstance(const std::string& address) {
    Catalogue& c = catalogue();
    PrefabCacheData& d = c.s_addressCache[address];
    const uint64_t handle = c.next_handle++;
    d.handles.push_back(handle);
    d.usageCount++;
    return handle;
}

void SkinsControl::NotifyInstanceDestroyed(const std::string& address, uint64_t handle) {
    auto& cache = catalogue().s_addressCache;
    auto it = cache.find(address);
    // The entry can be absent, for instance when a part outlives ResetStatics.
    if (it == cache.end()) return;
    PrefabCacheData& d = it->second;
    d.handles.erase(std::remove(d.handles.begin(), d.handles.end(), handle), d.handles.end());
    d.usageCount = std::max(0, d.usageCount - 1);
    if (d.usageCount == 0) d.lastUnusedTime = hw::Time::time();
    // This may erase the entry that d refers to, so d must not be used after it.
    CheckUnload();
}

// Keeps up to LRU_CAPACITY idle addresses loaded for reuse and drops the longest idle beyond that;
// addresses in use are not counted. With two idle addresses over the limit, the two with the
// earliest lastUnusedTime go.
void SkinsControl::CheckUnload() {
    auto& cache = catalogue().s_addressCache;
    std::vector<std::pair<double, std::string>> idle;
    for (const auto& [address, d] : cache)
        if (d.usageCount == 0) idle.push_back({d.lastUnusedTime, address});
    // This return also keeps the unsigned subtraction below from wrapping round.
    if (idle.size() <= static_cast<size_t>(LRU_CAPACITY)) return;
    std::stable_sort(idle.begin(), idle.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < idle.size() - LRU_CAPACITY; i++) {
        auto it = cache.find(idle[i].second);
        for (int h = 0; h < it->second.loaderHolds; h++) hw::AssetLoader::get().release(it->first);
        cache.erase(it);
    }
}

const std::map<std::string, SkinsControl::PrefabCacheData>& SkinsControl::AddressCache() {
    return catalogue().s_addressCache;
}

// Also clears the loot reader and the initialised flag, so a custom reader must be set again
// before the next Initialize.
void SkinsControl::ResetStatics() {
    catalogue() = Catalogue{};
}

// Takes effect at the next LoadAllLootEntries; an empty function brings back the lootlist
// resource.
void SkinsControl::SetLootListReader(std::function<std::optional<std::string>()> reader) {
    catalogue().loot_reader = std::move(reader);
}
