/*
 * Loads the character roster on first need and answers questions about it by id, which is the
 * position in loadout_orderings. The query methods go through LoadAllLoadouts, which collects the
 * texts, has ParseCharacterFiles turn them into loadouts and sets a flag so that later calls
 * return at once. All of them share the one static Roster. The language is read while parsing, so
 * a change of the "lang" preference shows only after ClearLoadouts has emptied the cache.
 */
#include "game/cosmetics/loadout_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/random.h"
#include "engine/platform/resources.h"
#include "game/cosmetics/cosmetics_text.h"
#include "game/level/pc_detector.h"

using cosmetics_text::Trim;

namespace {

struct Roster {
    std::vector<CharacterLoadout> all_loadouts;
    // Kept apart from the list because it says that loading has finished, which an empty list
    // could not tell from a load not yet done.
    bool loadouts_loaded = false;
    // When empty, LoadAllLoadouts reads from the resource store instead.
    std::function<std::optional<std::string>(std::string_view)> reader;
};

Roster& roster() {
    static Roster r;
    return r;
}

// On bad input the field keeps the value it had, so a broken line leaves the loadout's default
// variant in place.
void ReadVariant(int32_t& field, std::string_view value, const std::string& key,
                 std::string_view resource) {
    if (std::optional<int32_t> v = cosmetics_text::ParseInt32(value)) {
        field = *v;
    } else {
        hw::log::warning("Variant '" + hw::log::sanitize(value) + "' of '" + key + "' in file '" +
                         hw::log::sanitize(resource) + "' is no number.");
    }
}

// The name and biography lines of the game's other languages: every file carries them all, so
// they are passed over quietly instead of being reported as unknown.
bool IsOtherLanguageLine(const std::string& key) {
    static constexpr std::string_view kCodes[] = {"french",     "indonesian", "italian",
                                                  "portuguese", "spanish",    "vietnamese"};
    for (std::string_view prefix :
         {std::string_view("Full Name "), std::string_view("Description ")}) {
        // A search from the end limited to position 0 matches only at the start, so this tests for
        // a prefix. The rest must then equal a code exactly: "Full Name french" is known, "Full
        // Name French" is not.
        if (key.rfind(prefix, 0) != 0) continue;
        const std::string_view code = std::string_view(key).substr(prefix.size());
        for (std::string_view c : kCodes)
            if (code == c) return true;
    }
    return false;
}

}  // namespace

CharacterLoadout LoadoutManager::ParseCharacterFile(std::string_view text,
                                                    std::string_view resource,
                                                    std::string_view lang) {
    // A missing preference gives an empty language, which counts as English and reads the keys
    // that carry no language suffix.
    const bool english = lang.empty() || lang == "english";
    // For "french" this is "Full Name french". With English, neither this key nor the next is
    // consulted.
    const std::string name_key = "Full Name " + std::string(lang);
    const std::string description_key = "Description " + std::string(lang);
    CharacterLoadout l;
    // In another language the plain English name and biography lines are not read; they are
    // reported only when the file has no line of that language to take their place.
    bool own_name = false, own_description = false;
    std::vector<std::string> english_lines;
    for (std::string_view raw : cosmetics_text::Lines(text)) {
        const std::string_view line = Trim(raw);
        // Only the first colon divides the line, so "Description: Note: loud" has the value "Note:
        // loud". Lines without a colon are dropped without a warning.
        const size_t colon = line.find(':');
        if (line.empty() || colon == std::string_view::npos) continue;
        const std::string key(Trim(line.substr(0, colon)));
        const std::string_view value = Trim(line.substr(colon + 1));
        if (english && key == "Full Name") {
            l.Name = value;
        } else if (english && key == "Description") {
            l.Description = value;
        } else if (!english && key.find(name_key) != std::string::npos) {
            l.Name = value;
            own_name = true;
        } else if (!english && key.find(description_key) != std::string::npos) {
            l.Description = value;
            own_description = true;
        } else if (!english && (key == "Full Name" || key == "Description")) {
            // Held back because a line in the chosen language may still follow; only the end of
            // the file shows whether one did.
            english_lines.push_back(key);
        } else if (key == "Age") {
            // Unlike a bad variant, an age that is no number becomes 0 without a warning.
            l.Age = cosmetics_text::ParseInt32(value).value_or(0);
        } else if (key == "IQ") {
            l.IQ = value;
        } else if (key == "Eyes") {
            l.Eyes = value;
        } else if (key == "Mouth") {
            l.Mouth = value;
        } else if (key == "Hair") {
            l.Hair = value;
        } else if (key == "Body") {
            l.Body = value;
        } else if (key == "Intro Animation") {
            l.IntroAnimation = value;
        } else if (key == "Eyes Variant") {
            ReadVariant(l.EyesVariant, value, key, resource);
        } else if (key == "Mouth Variant") {
            ReadVariant(l.MouthVariant, value, key, resource);
        } else if (key == "Hair Variant") {
            ReadVariant(l.HairVariant, value, key, resource);
        } else if (key == "Body Variant") {
            ReadVariant(l.BodyVariant, value, key, resource);
        } else if (key == "Intro Animation Variant") {
            ReadVariant(l.IntroVariant, value, key, resource);
        } else if (key == "Gender") {
            l.Gender = value;
        } else if (!IsOtherLanguageLine(key)) {
            hw::log::warning("Unrecognized key '" + hw::log::sanitize(key) + "' in file '" +
                             hw::log::sanitize(resource) + "'.");
        }
    }
    for (const std::string& key : english_lines) {
        // Name and biography are judged separately: a file with "Full Name french" but no French
        // description reports only "Description".
        if (key == "Full Name" ? own_name : own_description) continue;
        hw::log::warning("Unrecognized key '" + key + "' in file '" + hw::log::sanitize(resource) +
                         "'.");
    }
    return l;
}

void LoadoutManager::ParseCharacterFiles(
    const std::vector<std::pair<std::string, std::optional<std::string>>>& character_files,
    std::vector<CharacterLoadout>& loadouts) {
    // Read once, so all files of one load are parsed in the same language.
    const std::string lang = hw::PlayerPrefs::Instance().GetString("lang");
    for (const auto& [resource, text] : character_files) {
        if (!text) {
            hw::log::error("Character file '" + hw::log::sanitize(resource) +
                           "' is missing; its place in the roster stays empty.");
            loadouts.emplace_back();
            continue;
        }
        loadouts.push_back(ParseCharacterFile(*text, resource, lang));
    }
}

// The flag is set last, after the list is complete. Loading again needs ClearLoadouts first, since
// this returns early while the flag is set.
void LoadoutManager::LoadAllLoadouts() {
    Roster& r = roster();
    if (r.loadouts_loaded) return;
    r.all_loadouts.clear();
    std::vector<std::pair<std::string, std::optional<std::string>>> files;
    for (std::string_view name : loadout_orderings) {
        const std::string resource = "Characters/" + std::string(name);
        files.emplace_back(resource, r.reader ? r.reader(resource) : hw::Resources::Load(resource));
    }
    ParseCharacterFiles(files, r.all_loadouts);
    r.loadouts_loaded = true;
}

void LoadoutManager::ClearLoadouts() {
    roster().all_loadouts.clear();
    roster().loadouts_loaded = false;
}

int LoadoutManager::NumLoadouts() {
    LoadAllLoadouts();
    return static_cast<int>(roster().all_loadouts.size());
}

// Returns a copy, so the caller's changes do not reach the roster. An id outside the list is
// logged and gives a default loadout.
CharacterLoadout LoadoutManager::GetLoadoutById(int id) {
    LoadAllLoadouts();
    const auto& all = roster().all_loadouts;
    if (id >= 0 && id < static_cast<int>(all.size())) return all[static_cast<size_t>(id)];
    hw::log::error("Loadout ID out of range: " + std::to_string(id));
    return {};
}

// Gives the highest id that may appear at a level. From the first reveal level on, one id is added
// every three levels: on PC, levels 2 to 4 give 6, levels 5 to 7 give 7, and level 26 gives 14,
// the last of fifteen. Elsewhere the same steps start at level 4. Before that the answer is 5, the
// last starting character.
int LoadoutManager::GetHighestCharacterReveal(int level) {
    const int count = NumLoadouts();
    if (count == 0) return 5;
    const int first = PcDetector::IsPlayingOnPC() ? 2 : 4;
    if (level < first) return 5;
    const int idx = std::min(6 + (level - first) / 3, count - 1);
    // The floor of 5 holds even for a roster with fewer than six entries, so the result is not
    // necessarily a valid index and callers must limit it.
    return std::max(idx, 5);
}

CharacterLoadout LoadoutManager::GetRandomStartingLoadout(int level) {
    const int highest = GetHighestCharacterReveal(level);
    // Limits the draw to the roster's real size. An empty roster gives -1, which GetLoadoutById
    // logs and answers with a default loadout.
    const int idx = std::min(hw::Random::Range(0, highest + 1), NumLoadouts() - 1);
    return GetLoadoutById(idx);
}

void LoadoutManager::SetResourceReader(
    std::function<std::optional<std::string>(std::string_view)> r) {
    roster().reader = std::move(r);
    // Drops what the previous reader supplied, so the next query loads through the new one.
    ClearLoadouts();
}

void LoadoutManager::ResetStatics() {
    roster() = Roster{};
}
