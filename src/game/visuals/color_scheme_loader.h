#pragma once
#include <functional>
#include <string>

#include "game/visuals/color_scheme_holder.h"

class LevelRandom;

// What the asset loader found for a level's stored colour scheme.
enum class StoredColorSchemeStatus {
    not_found,       // no asset at the address: the usual case, the scheme is generated
    loaded,          // `scheme` holds the stored colours
    failed_to_load,  // the address exists but the asset could not be spawned
};

struct StoredColorSchemeAnswer {
    StoredColorSchemeStatus status = StoredColorSchemeStatus::not_found;
    ColorSchemeHolder scheme;
};

using StoredColorSchemeLookup = std::function<StoredColorSchemeAnswer(const std::string& address)>;

// Chooses a level's colour scheme: the stored one when the level has one, else one generated
// from the level random source. Only generation draws from it (162 draws).
class ColorSchemeLoader {
public:
    static std::string StoredSchemeAddress(int level_number);

    // The generated scheme, its nine colours put into the holder's fields.
    static ColorSchemeHolder GenerateColorScheme(LevelRandom& level_rand);

    // The decision once the asset loader has answered for `address`. A stored scheme that fails
    // to load is logged and replaced by a generated one, so the level stays playable.
    static ColorSchemeHolder ResolveColorScheme(const std::string& address,
                                                const StoredColorSchemeAnswer& answer,
                                                LevelRandom& level_rand);

    // Look-up and decision in one step, for callers whose look-up answers at once.
    static ColorSchemeHolder LoadColorScheme(int level_number, LevelRandom& level_rand,
                                             const StoredColorSchemeLookup& lookup);
};
