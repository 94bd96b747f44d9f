#pragma once
#include <array>
#include <optional>
#include <span>
#include <string_view>

// The six kinds of cosmetic item, numbered as the shop numbers them.
enum class skin_category {
    none = 0,
    carts = 1,
    emotes = 2,
    hair_styles = 3,
    outfits = 4,
    eyes = 5,
    mouth = 6
};

struct skin_category_info {
    skin_category category;
    std::string_view name;                 // the enumeration name ("hair_styles")
    std::string_view folder;               // asset folder and loot-list section ("Hair")
    std::string_view loadout_key;          // preference key of the equipped item ("hair")
    std::string_view loadout_variant_key;  // and of its variant ("hair_variant")
};

inline constexpr std::array<skin_category_info, 6> kSkinCategories{{
    {skin_category::carts, "carts", "Carts", "cart", "cart_variant"},
    {skin_category::emotes, "emotes", "Emotes", "emote", "emote_variant"},
    {skin_category::hair_styles, "hair_styles", "Hair", "hair", "hair_variant"},
    {skin_category::outfits, "outfits", "Bodies", "body", "body_variant"},
    {skin_category::eyes, "eyes", "Eyes", "eyes", "eyes_variant"},
    {skin_category::mouth, "mouth", "Mouths", "mouth", "mouth_variant"},
}};

inline const skin_category_info* SkinCategoryInfo(skin_category c) {
    for (const skin_category_info& i : kSkinCategories)
        if (i.category == c) return &i;
    return nullptr;
}

// The shop's whole catalogue, each category in shop order.
std::span<const std::string_view> ShopItemKeys(skin_category c);

// "Assets/Skins/Prefabs/" + folder + "/" + key + ".prefab" (LoadSkinMetaData takes it too).
std::string SkinModelAddress(std::string_view folder, std::string_view key);
