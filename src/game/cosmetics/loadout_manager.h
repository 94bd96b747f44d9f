#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/cosmetics/character_loadout.h"

// The fixed roster of fifteen characters, read from the resources "Characters/" + name: the
// first six are the starting characters, the rest new challengers revealed level by level.
class LoadoutManager {
public:
    static constexpr std::array<std::string_view, 15> loadout_orderings{
        "0_Karen", "0_Dylan", "0_Granny", "0_Steve",  "0_Nelly", "0_Tom",  "Army",   "Yoga",
        "Cowboy",  "Fat",     "Doctor",   "Broccoli", "Tinfoil", "Mullet", "Tie-dye"};

    // Reads one character file in a language (the preference "lang"); unknown keys and bad
    // variant numbers are logged with the resource name and skipped. The other languages'
    // name and biography lines are skipped quietly; in another language the English ones
    // are reported as unknown.
    static CharacterLoadout ParseCharacterFile(std::string_view text, std::string_view resource,
                                               std::string_view lang);
    // Appends one loadout per file; a missing file (nothing) keeps its place as an empty
    // loadout, logged, so the ids of the others never shift.
    static void ParseCharacterFiles(
        const std::vector<std::pair<std::string, std::optional<std::string>>>& character_files,
        std::vector<CharacterLoadout>& loadouts);

    static void LoadAllLoadouts();
    static void ClearLoadouts();
    static int GetNumStartLoadouts() { return 6; }
    static int NumLoadouts();
    static CharacterLoadout GetLoadoutById(int id);
    static int GetHighestCharacterReveal(int level);
    static CharacterLoadout GetRandomStartingLoadout(int level);

    // Tests read their own rosters; an empty function restores the resource store.
    static void SetResourceReader(std::function<std::optional<std::string>(std::string_view)> r);
    // Forgets the roster and the reader (a fresh process).
    static void ResetStatics();
};
