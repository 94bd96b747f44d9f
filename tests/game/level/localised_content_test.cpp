/*
 * Checks that the texts shipped with the game are complete in each language of
 * SettingsControl::kLanguages. Store names and lore pages are loaded and parsed by the game's own
 * code, while character, boss and skin files are read straight from the assets folder and split by
 * the helpers here. The last test gathers the letters of all those text files and looks each one
 * up in the fonts. The tests share no state, and a failure message names the file and the language
 * or key at fault.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/resources.h"
#include "engine/ui/text/font_library.h"
#include "engine/ui/text/utf8.h"
#include "game/frontend/settings_control.h"
#include "game/level/level_progression.h"
#include "game/level/lore_text.h"
#include "game/level/store_names.h"

// Every language the game speaks carries its own store names, lore, characters, bosses and item
// names: a gap shows a nameless store or drops back to English in the middle of a level.
namespace {

// Lowest number of lines a store name list may have; lines beyond it are allowed and go unchecked.
constexpr int kNamedStores = 150;

// Splits at line feeds and drops one trailing carriage return, which would otherwise make a blank
// value in a CRLF file look filled. Blank lines are kept, so index i is always line i + 1 of the
// file.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The value of the first "key: value" line, nullopt when no line has the key.
std::optional<std::string> Value(const std::string& text, std::string_view key) {
    for (const std::string& line : Lines(text)) {
        const size_t colon = line.find(':');
        // The whole text before the first colon has to match, so asking for "Full Name" does not
        // find a line that starts "Full Name spanish:".
        if (colon == std::string::npos || line.substr(0, colon) != key) continue;
        const size_t start = line.find_first_not_of(' ', colon + 1);
        // A key with nothing but spaces after it gives "", which callers can tell from a missing
        // key.
        return start == std::string::npos ? "" : line.substr(start);
    }
    return std::nullopt;
}

// A file that cannot be opened reads as an empty string, so its keys then count as missing.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(LocalisedContent, EveryLanguageNamesTheFirst150StoresWithItsOwnMottos) {
    std::vector<std::string> english_mottos;
    // English has to come before the languages compared with it: its mottos are gathered on its
    // own turn, and the size check below skips the comparison while there are none.
    for (std::string_view lang : SettingsControl::kLanguages) {
        const std::string name = StoreNames::ResourceName(lang);
        ASSERT_EQ(name, "grocery store names-" + std::string(lang));
        const std::optional<std::string> text = hw::Resources::Load(name);
        ASSERT_TRUE(text) << name;
        const std::vector<std::string> lines = Lines(*text);
        // An ASSERT and not an EXPECT, since the loop below indexes lines up to kNamedStores - 1.
        ASSERT_GE(lines.size(), static_cast<size_t>(kNamedStores)) << name;
        size_t same_as_english = 0;
        for (int i = 0; i < kNamedStores; i++) {
            std::string store, motto;
            const bool parsed = StoreNames::ParseLine(lines[i], store, motto);
            EXPECT_TRUE(parsed && !store.empty() && !motto.empty())
                << name << " line " << i + 1 << ": " << lines[i];
            // The motto is added even when the line failed to parse, which keeps english_mottos[i]
            // in step with line i of the other languages.
            if (lang == "english")
                english_mottos.push_back(motto);
            else if (i < static_cast<int>(english_mottos.size()) && motto == english_mottos[i])
                same_as_english++;
        }
        // A pun may survive untouched now and then; a list copied from English may not.
        EXPECT_LE(same_as_english, 10u) << name << " keeps the English mottos";
    }
}

TEST(LocalisedContent, EveryLorePageHasAllSevenSections) {
    for (int id = 1; id <= LevelProgression::kLoreCount; id++) {
        const std::string name = "Lore/Lore" + std::to_string(id);
        const std::optional<std::string> text = hw::Resources::Load(name);
        ASSERT_TRUE(text) << name;
        const std::optional<std::string> english = LoreText::ParseSection(*text, "english");
        for (std::string_view lang : SettingsControl::kLanguages) {
            const std::optional<std::string> section = LoreText::ParseSection(*text, lang);
            EXPECT_TRUE(section && !section->empty()) << name << " [" << lang << "]";
            // Both sections must exist before they are dereferenced; a missing one in this
            // language has just been reported.
            if (lang != "english" && section && english) {
                EXPECT_NE(*section, *english) << name << " [" << lang << "] is the English text";
            }
        }
    }
}

TEST(LocalisedContent, CharactersBossesAndItemsAreNamedInEveryLanguage) {
    struct Folder {
        const char* path;
        std::vector<const char*> keys;  // each followed by " " + language
    } folders[] = {{"Characters", {"Full Name", "Description"}},
                   {"Bosses", {"Full Name", "Intro Text"}}};
    const std::filesystem::path resources = hw::assets_root() / "Resources";
    for (const Folder& folder : folders) {
        size_t files = 0;
        // Each entry is read whatever its extension, so a stray file without the keys fails the
        // test.
        for (const auto& entry : std::filesystem::directory_iterator(resources / folder.path)) {
            const std::string text = ReadFile(entry.path());
            for (const char* key : folder.keys)
                for (std::string_view lang : SettingsControl::kLanguages) {
                    // English uses the bare key and the others add their name: "Description"
                    // against "Description spanish".
                    const std::string full =
                        lang == "english" ? key : std::string(key) + " " + std::string(lang);
                    const std::optional<std::string> value = Value(text, full);
                    EXPECT_TRUE(value && !value->empty()) << entry.path() << ": " << full;
                }
            files++;
        }
        // An empty folder would otherwise pass, as the loop above would have checked nothing.
        EXPECT_GT(files, 0u) << folder.path;
    }
    // Skin files: a "fullname" and one "name" per variant, each with its six translations.
    size_t skins = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(hw::assets_root() / "Skins")) {
        if (entry.path().extension() != ".txt") continue;
        // Filled lines per key in one file. A key with a blank value is not counted, so an empty
        // translation shows up as a missing one.
        std::map<std::string, int> count;
        for (const std::string& line : Lines(ReadFile(entry.path()))) {
            const size_t colon = line.find(':');
            if (colon != std::string::npos && line.find_first_not_of(' ', colon + 1) != line.npos)
                count[line.substr(0, colon)]++;
        }
        for (std::string_view lang : SettingsControl::kLanguages) {
            if (lang == "english") continue;
            // The counts must agree, not just be above zero: three "name" lines need three
            // "name_spanish" lines. A key absent in both forms compares 0 with 0 and passes.
            for (const char* key : {"fullname", "name"})
                EXPECT_EQ(count[key + ("_" + std::string(lang))], count[key])
                    << entry.path() << ": " << key << "_" << lang;
        }
        skins++;
    }
    EXPECT_GT(skins, 0u);
}

// Every letter of every language's texts has a glyph in every face the game draws with, its own
// or its fallback's: no missing-glyph box in any language.
TEST(LocalisedContent, EveryLetterHasAGlyphInEveryFace) {
    const hw::FontLibrary fonts(HW_SOURCE_ASSETS "/Fonts");
    // A set, so a letter is looked up once per family and style, however often the texts use it.
    std::set<char32_t> letters;
    for (const char* folder : {"Resources", "Skins"})
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(hw::assets_root() / folder))
            if (entry.path().extension() == ".txt")
                for (char32_t c : hw::decode_utf8(ReadFile(entry.path())))
                    if (c >= 0x20 && c != 0xFEFF) letters.insert(c);
    // Shows that the scan reached translated text and decoded it: this letter takes three bytes in
    // UTF-8.
    EXPECT_GT(letters.count(U'ệ'), 0u);
    for (const char* family : {"OpenSans", "Lobster", "BebasNeue", "ComicNeue"})
        for (hw::FontStyle style : {hw::FontStyle::Regular, hw::FontStyle::Bold})
            for (char32_t c : letters) {
                // Glyph 0 is a font's missing-glyph box, so finding a font is not enough.
                const hw::ResolvedGlyph g = fonts.family(family).resolve(c, style);
                EXPECT_TRUE(g.font && g.glyph != 0)
                    << family << " U+" << std::hex << static_cast<unsigned>(c);
            }
}
