/*
 * Holds fixed tables of item keys, one per shop category, and builds the addresses of item
 * prefabs. ShopItemKeys picks a table and returns a view of it, so a caller meets the keys in the
 * order written here. SkinModelAddress joins a folder and a key into an address. The two are not
 * linked: the folder is passed in as text rather than derived from the category, and the key is
 * not looked up in the tables. Nothing here changes at run time, so calls may come in any order.
 */
#include "game/cosmetics/skin_category.h"

#include <string>

namespace {

// A table of one is still an array, so it converts to a span like the others. The space belongs to
// the key and must be kept when it is compared or put into an address.
constexpr std::string_view kCarts[] = {"cart-ol reliable"};

constexpr std::string_view kEmotes[] = {
    "emote-stationary",  "emote-intro-dylan", "emote-intro-granny", "emote-intro-karen",
    "emote-intro-nelly", "emote-intro-steve", "emote-intro-tom"};

// Keys starting with "hair-" and with "hat-" share this table, so code that sorts keys by prefix
// has to accept both for hair_styles.
constexpr std::string_view kHair[] = {"hair-none",
                                      "hair-karen",
                                      "hair-dylan",
                                      "hair-granny",
                                      "hair-nelly",
                                      "hair-steve",
                                      "hat-baseball",
                                      "hat-army",
                                      "hat-plunger",
                                      "hair-ponytail",
                                      "hair-bowl",
                                      "hair-anime",
                                      "hat-hazmat",
                                      "hat-tinfoil",
                                      "hat-tp-centurion",
                                      "hair-space-buns",
                                      "hair-karen-final-boss",
                                      "hair-scientist",
                                      "hat-headband",
                                      "hat-tp-crown",
                                      "hair-ultra-bald",
                                      "hair-bald-supreme",
                                      "hat-cowboy",
                                      "hat-tp-samurai",
                                      "hair-afro",
                                      "hair-broccoli",
                                      "hat-tp-halo",
                                      "hat-crown",
                                      "hair-commando",
                                      "hair-mullet"};

// The category is outfits, the keys start with "body-", and the screenshot stage loads bodies from
// the folder "Bodies"; none of these names can be computed from another.
constexpr std::string_view kOutfits[] = {
    "body-karen",  "body-dylan",   "body-granny",     "body-nelly",        "body-steve",
    "body-tom",    "body-cashier", "body-scrubs",     "body-army",         "body-tp-knight",
    "body-hazmat", "body-workout", "body-tie-dye",    "body-pilot-jacket", "body-tp-raider",
    "body-hoodie", "body-fat",     "body-tp-samurai", "body-gas",          "body-pyro"};

// Spelling counts, capitals included: lowercasing "eyes-X" would produce a different address.
constexpr std::string_view kEyes[] = {
    "eyes-karen",         "eyes-dylan",      "eyes-granny",
    "eyes-nelly",         "eyes-steve",      "eyes-tom",
    "eyes-night-vision",  "eyes-tp-goggles", "eyes-mischievous",
    "eyes-huge-1",        "eyes-cyclops",    "eyes-ski-goggles",
    "eyes-medical-visor", "eyes-popping",    "eyes-woman",
    "eyes-kawaii-1",      "eyes-demon",      "eyes-football-paint",
    "eyes-war-paint",     "eyes-burning",    "eyes-nervous-1",
    "eyes-devious-1",     "eyes-crazed-1",   "eyes-laser",
    "eyes-annoyed-1",     "eyes-bored-1",    "eyes-disapproval",
    "eyes-hypnotized",    "eyes-sus",        "eyes-X",
    "eyes-empty"};

// A number at the end is part of the key: "mouth-smug-1" and "mouth-smug-2" are separate items
// with separate addresses. The variant is another value, passed beside the address when a model is
// spawned.
constexpr std::string_view kMouths[] = {"mouth-karen",
                                        "mouth-dylan",
                                        "mouth-granny",
                                        "mouth-nelly",
                                        "mouth-steve",
                                        "mouth-tom",
                                        "mouth-respirator",
                                        "mouth-tp-respirator",
                                        "mouth-beard",
                                        "mouth-despair-1",
                                        "mouth-despair-2",
                                        "mouth-lips-1",
                                        "mouth-kawaii",
                                        "mouth-moustache",
                                        "mouth-medical-mask",
                                        "mouth-mewing",
                                        "mouth-disgust-1",
                                        "mouth-suave-1",
                                        "mouth-smug-1",
                                        "mouth-respirator-smoke",
                                        "mouth-tp-respirator-fire",
                                        "mouth-sharp-happy",
                                        "mouth-happy-2",
                                        "mouth-sharp-angry",
                                        "mouth-smug-2",
                                        "mouth-big-smile-1",
                                        "mouth-biglips-2",
                                        "mouth-tears-1",
                                        "mouth-flat-1",
                                        "mouth-suave-2",
                                        "mouth-biglips-1",
                                        "mouth-big-smile-3",
                                        "mouth-hungry-1",
                                        "mouth-happy-1"};

}  // namespace

// The span points into the static tables and copies nothing, so it stays valid for the whole run.
// Its length comes from the array, so adding a key needs no change here.
std::span<const std::string_view> ShopItemKeys(skin_category c) {
    switch (c) {
        case skin_category::carts:
            return kCarts;
        case skin_category::emotes:
            return kEmotes;
        case skin_category::hair_styles:
            return kHair;
        case skin_category::outfits:
            return kOutfits;
        case skin_category::eyes:
            return kEyes;
        case skin_category::mouth:
            return kMouths;
        // Listed by name, with no default case, so a compiler with switch warnings enabled can
        // point out a category added later without a table.
        case skin_category::none:
            break;
    }
    // Reached for none and for a value outside the enumeration; a loop over the empty span simply
    // does nothing.
    return {};
}

// Joins the parts without checking them: "Hair" and "hair-mullet" give
// "Assets/Skins/Prefabs/Hair/hair-mullet.prefab", and an empty key would give a path ending in
// "/.prefab". InstantiatePart returns before this call when its key is empty.
std::string SkinModelAddress(std::string_view folder, std::string_view key) {
    return "Assets/Skins/Prefabs/" + std::string(folder) + "/" + std::string(key) + ".prefab";
}
