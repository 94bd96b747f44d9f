/*
 * Checks how on-screen text is translated, from the stored language to the text shown. The "lang"
 * preference and the group asked for select a table file, ParseTable turns its lines into pairs,
 * and a lookup returns the paired text or the trimmed input. Tables stay cached between lookups,
 * so a test writes its files before the first lookup or calls ResetCache. The fixture gives those
 * tests temporary asset and data folders, while the parser tests pass text in directly. The last
 * tests read the game's real tables and check that they are complete.
 */
#include "game/frontend/translation_control.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/resources.h"
#include "engine/platform/temp_dir.h"
#include "game/frontend/intro_control.h"

namespace {

class TranslationControlTest : public ::testing::Test {
protected:
    // The data folder is redirected before the preferences are reset, so whatever is loaded
    // afterwards comes from this test's own empty folder.
    void SetUp() override {
        hw::set_assets_root(assets.path());
        hw::set_data_dir(data.path());
        hw::PlayerPrefs::ResetInstance();
    }
    // The name is the language, an underscore and the group, as in "french_menu". Write the file
    // before the first lookup of that pair, because a table already cached is not read again.
    void Table(std::string_view name, std::string_view text) {
        hw::TempDir::write(assets / ("Resources/Translations/" + std::string(name) + ".txt"), text);
    }
    // Changes the preference without saving it; the next lookup already follows it.
    static void Lang(std::string_view lang) { hw::PlayerPrefs::Instance().SetString("lang", lang); }

    hw::TempDir assets;
    hw::TempDir data;
};

// Mixes CRLF and LF endings, an empty line, a line of spaces and a padded translation. Blank lines
// are dropped before pairing, so this gives exactly three pairs.
constexpr std::string_view kFrenchMenu =
    "PLAY NOW\r\nJOUER !\n\n   \nSettings\n  Réglages  \nMENU\nMENU PRINCIPAL\n";

TEST_F(TranslationControlTest, FrenchTableServesEachKeyTrimmedAndLeavesUnknownTextsEnglish) {
    Table("french_menu", kFrenchMenu);
    Lang("french");
    struct Case {
        std::string_view input, shown;
    } cases[] = {
        {"PLAY NOW", "JOUER !"},
        {"  Settings\t", "Réglages"},
        {"MENU", "MENU PRINCIPAL"},
        {"  Not in the table  ", "Not in the table"},
        {"play now", "play now"},  // keys are case-sensitive
        {"", ""},
    };
    // The input is trimmed even when nothing matches, so callers never get their own padding back.
    for (const Case& c : cases)
        EXPECT_EQ(TranslationControl::TranslateMenu(c.input), c.shown) << c.input;
    // The other groups read their own tables.
    EXPECT_EQ(TranslationControl::TranslateShop("PLAY NOW"), "PLAY NOW");
}

TEST_F(TranslationControlTest, EnglishInAnyCaseAndNoLanguageLoadNoTable) {
    // These are decoys: a lookup that opened one of them would answer WRONG.
    Table("english_menu", "PLAY NOW\nWRONG\n");
    Table("ENGLISH_menu", "PLAY NOW\nWRONG\n");
    Table("English_menu", "PLAY NOW\nWRONG\n");
    for (std::string_view lang : {"", "english", "ENGLISH", "English", "eNgLiSh"}) {
        hw::log::Capture log;
        Lang(lang);
        EXPECT_EQ(TranslationControl::TranslateMenu(" PLAY NOW "), "PLAY NOW") << lang;
        // The silent log covers spellings without a decoy, such as "eNgLiSh": trying to load their
        // table would log a missing file.
        EXPECT_TRUE(log.lines().empty()) << lang;
    }
}

TEST_F(TranslationControlTest, ABlankTranslationLineShiftsEveryLaterPair) {
    // With the blank line dropped, the rest pairs up as PLAY NOW/Settings and Ajustes/MENU, and
    // MENÚ is left over.
    Table("spanish_menu", "PLAY NOW\n      \nSettings\nAjustes\nMENU\nMENÚ\n");
    Lang("spanish");
    EXPECT_EQ(TranslationControl::TranslateMenu("PLAY NOW"), "Settings");
    EXPECT_EQ(TranslationControl::TranslateMenu("Ajustes"), "MENU");
    // Settings comes back unchanged because it is now a translation, not a key.
    EXPECT_EQ(TranslationControl::TranslateMenu("Settings"), "Settings");
    // The unpaired last line is ignored.
    EXPECT_EQ(TranslationControl::TranslateMenu("MENÚ"), "MENÚ");
}

TEST_F(TranslationControlTest, AMissingTableWarnsOnceAndLeavesTheGroupEnglish) {
    Lang("italian");
    hw::log::Capture log;
    EXPECT_EQ(TranslationControl::TranslateShop("SHOP"), "SHOP");
    EXPECT_EQ(TranslationControl::TranslateShop("BUY"), "BUY");
    // Two lookups but one warning: the first miss stores an empty table, and the second lookup
    // finds that instead of trying the file again.
    EXPECT_EQ(log.count("[Localization] Could not find translation file at "
                        "Resources/Translations/italian_shop.txt"),
              1u);
    // The empty table is cached: a file added later is not read in this run.
    Table("italian_shop", "SHOP\nNEGOZIO\n");
    EXPECT_EQ(TranslationControl::TranslateShop("SHOP"), "SHOP");
    // Dropping the cache also drops the empty table, so the next lookup reads the file added
    // above.
    TranslationControl::ResetCache();
    EXPECT_EQ(TranslationControl::TranslateShop("SHOP"), "NEGOZIO");
}

TEST_F(TranslationControlTest, ADuplicateKeyWarnsAndKeepsTheFirstTranslation) {
    // RETRY follows the duplicate pair, which shows that both lines of the duplicate are consumed
    // and later pairs stay aligned.
    Table("vietnamese_maingame", "NEXT\nTIẾP\nNEXT\nSAU\nRETRY\nCHƠI LẠI\n");
    Lang("vietnamese");
    hw::log::Capture log;
    EXPECT_EQ(TranslationControl::TranslateMainGame("NEXT"), "TIẾP");
    EXPECT_EQ(TranslationControl::TranslateMainGame("RETRY"), "CHƠI LẠI");
    EXPECT_EQ(log.count("[Localization] Duplicate key 'NEXT' in "
                        "Translations/vietnamese_maingame.txt"),
              1u);
}

TEST_F(TranslationControlTest, CachedTablesAreSharedAcrossLetterCaseAndFollowLanguageChanges) {
    Table("french_maingame", "NEXT\nSUIVANT\n");
    Table("italian_maingame", "NEXT\nAVANTI\n");
    hw::log::Capture log;
    Lang("french");
    EXPECT_EQ(TranslationControl::TranslateMainGame("NEXT"), "SUIVANT");
    Lang("FRENCH");  // same cached table, no second read
    EXPECT_EQ(TranslationControl::TranslateMainGame("NEXT"), "SUIVANT");
    // Each language has its own cached table, so a switch needs no ResetCache.
    Lang("italian");
    EXPECT_EQ(TranslationControl::TranslateMainGame("NEXT"), "AVANTI");
    // Only lower-case files were written, so where file names are case-sensitive, looking for
    // "FRENCH_maingame" would have logged a warning.
    EXPECT_TRUE(log.lines().empty());
}

// The language comes from the preference file, which the player can edit: a code that would
// lead out of the translations folder reads nothing and the game stays in English.
TEST_F(TranslationControlTest, AnUnsafeLanguageCodeLoadsNothingAndFallsBackToEnglish) {
    // Bait for codes that are pasted into the path: "../x" would turn Translations/../x_menu.txt
    // into this file. The second file is what "/tmp/x" would reach if the temporary folder lies
    // directly in /tmp.
    hw::TempDir::write(assets / "Resources/x_menu.txt", "PLAY NOW\nPWNED\n");
    hw::TempDir::write(assets.path().parent_path() / "x_menu.txt", "PLAY NOW\nPWNED\n");
    // The last code needs its explicit length of 4; otherwise the view would end at the NUL and
    // hold just "fr".
    const std::string_view langs[] = {"../x", "..", "..\\x", "/tmp/x", {"fr\0x", 4}};
    for (std::string_view lang : langs) {
        // Starts each code without cached tables, so the warning has to come from this lookup.
        TranslationControl::ResetCache();
        hw::log::Capture log;
        Lang(lang);
        EXPECT_EQ(TranslationControl::TranslateMenu("PLAY NOW"), "PLAY NOW") << lang;
        // A refused code is reported with the same warning as a missing file.
        EXPECT_TRUE(log.contains(hw::log::Level::Warning, "Could not find translation file"))
            << lang;
    }
}

// The stored language is checked once at launch: a known one in another case is put right, one
// the game does not speak is reported once and forgotten, and the device's language is asked.
TEST_F(TranslationControlTest, AStoredLanguageTheGameDoesNotSpeakIsReportedOnceAndForgotten) {
    struct Case {
        std::string stored, after;
        bool warned;
    };
    // The last entry is seven bytes: "fr", an escape byte, "[2J" and a newline. Sent raw to a
    // terminal, that sequence clears the screen.
    const std::vector<Case> cases = {
        {"french", "french", false},
        {"French", "french", false},
        {"VIETNAMESE", "vietnamese", false},
        {"", "", false},
        {"../../etc/passwd", "", true},
        {std::string(300, 'a'), "", true},
        {"klingon", "", true},
        {std::string("fr\x1b[2J\n", 7), "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        hw::PlayerPrefs::Instance().DeleteAll();
        Lang(c.stored);
        // Marks the device's language as already applied. Forgetting a bad code must remove this
        // mark too, or the device would not be asked again.
        hw::PlayerPrefs::Instance().SetInt("detect_language_initial2", 1);
        hw::log::Capture log;
        TranslationControl::CheckStoredLanguage();
        hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
        EXPECT_EQ(prefs.GetString("lang"), c.after);
        EXPECT_EQ(prefs.HasKey("detect_language_initial2"), !c.warned);
        // Correcting the letter case is silent; only a forgotten language is logged.
        ASSERT_EQ(log.lines().size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_TRUE(log.contains(hw::log::Level::Warning, "is not one the game speaks"));
            // The message must stay short even for the 300-byte code, and must not carry the raw
            // escape byte into the log.
            EXPECT_LT(log.lines()[0].text.size(), 400u);
            EXPECT_EQ(log.lines()[0].text.find('\x1b'), std::string::npos);
        }
    }
}

TEST_F(TranslationControlTest, TheDeviceLanguageSetsLangOnceWhenTheGameSpeaksIt) {
    struct Case {
        std::string_view device, lang;
    } cases[] = {
        {"en", "english"},
        {"ES", "spanish"},
        {"pt", "portuguese"},
        {"id", "indonesian"},
        {"vi", "vietnamese"},
        {"It", "italian"},
        {"fr", "french"},
        {"de", ""},  // not spoken: nothing set, tried again next time
        {"", ""},
    };
    for (const Case& c : cases) {
        hw::PlayerPrefs::Instance().DeleteAll();
        TranslationControl::ResolveLanguageFromCode(c.device);
        hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
        // HasKey is checked as well because GetString also returns an empty string for a key that
        // was never set.
        EXPECT_EQ(prefs.HasKey("lang"), !c.lang.empty()) << c.device;
        EXPECT_EQ(prefs.GetString("lang"), c.lang) << c.device;
        EXPECT_EQ(prefs.HasKey("detect_language_initial2"), !c.lang.empty()) << c.device;
    }

    // Once set from the device, a language the player chose later stays.
    hw::PlayerPrefs::Instance().DeleteAll();
    // "de" sets nothing and leaves the mark unset, so "fr" still takes effect. From then on the
    // mark blocks both "vi" and the machine's own locale, whatever that is.
    TranslationControl::ResolveLanguageFromCode("de");
    TranslationControl::ResolveLanguageFromCode("fr");
    Lang("italian");
    TranslationControl::ResolveLanguageFromCode("vi");
    TranslationControl::TryResolveLanguageViaLocale();
    EXPECT_EQ(hw::PlayerPrefs::Instance().GetString("lang"), "italian");
    EXPECT_EQ(hw::PlayerPrefs::Instance().GetInt("detect_language_initial2"), 1);
}

TEST(TranslationControlParse, LinesSplitAtCrLfAndLfAndAnUnpairedLastLineIsIgnored) {
    // The blank lines between and inside pairs vanish, leaving a, A, b, B and c. The name passed
    // in is used for warnings, not to open a file.
    const TranslationControl::Table t =
        TranslationControl::ParseTable("a\r\nA\n\n\nb\n\tB \r\n\r\nc", "Translations/t");
    EXPECT_EQ(t.size(), 2u);
    EXPECT_EQ(t.at("a"), "A");
    EXPECT_EQ(t.at("b"), "B");
}

// Damaged tables: each gives what can be trusted of it and at most one line saying what was
// wrong, never garbage pairs.
TEST(TranslationControlParse, DamagedTablesKeepWhatIsSoundWithOneWarning) {
    // One byte over the limit, the shortest line that must be refused.
    const std::string long_line(TranslationControl::kMaxLineBytes + 1, 'x');
    const std::string huge_line(10u << 20, 'y');
    // The pairs are the whole expected table. A null warning means nothing may be logged.
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::pair<std::string, std::string>> pairs;
        const char* warning;
    };
    // Text that is not UTF-8 loses the entire table, even sound pairs before the damage, while an
    // overlong line costs only its own pair. Byte positions count from zero: "PLAY" and "JOUER"
    // with their newlines take 5 + 6 = 11 bytes, so the bad byte after them is byte 11. A
    // replacement character is valid UTF-8 and is kept, and a byte-order mark must not become part
    // of the first key.
    const std::vector<Case> cases = {
        {"byte-order mark", "\xEF\xBB\xBFPLAY\nJOUER\n", {{"PLAY", "JOUER"}}, nullptr},
        {"CRLF",
         "PLAY\r\nJOUER\r\nSHOP\r\nMAGASIN\r\n",
         {{"PLAY", "JOUER"}, {"SHOP", "MAGASIN"}},
         nullptr},
        {"replacement character", "PLAY\n\xEF\xBF\xBD\n", {{"PLAY", "\xEF\xBF\xBD"}}, nullptr},
        {"binary bytes", "PLAY\nJOUER\n\x89PNG\x1a\n\xff\xfe\n", {}, "is not UTF-8 text (byte 11)"},
        {"a NUL", std::string("PLAY\nJO\0UER\n", 12), {}, "is not UTF-8 text (byte 7)"},
        {"a cut sequence", "PLAY\nJOU\xC3", {}, "is not UTF-8 text (byte 8)"},
        {"an overlong key",
         long_line + "\nX\nPLAY\nJOUER\n",
         {{"PLAY", "JOUER"}},
         "1 pair(s) with a line over 4096 bytes left out of Resources/Translations/t.txt"},
        {"a 10 MB translation",
         "PLAY\n" + huge_line + "\nSHOP\nMAGASIN\n",
         {{"SHOP", "MAGASIN"}},
         "1 pair(s) with a line over 4096 bytes"},
        {"a 10 MB unpaired last line",
         "PLAY\nJOUER\n" + huge_line,
         {{"PLAY", "JOUER"}},
         "1 pair(s) with a line over 4096 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hw::log::Capture log;
        const TranslationControl::Table t =
            TranslationControl::ParseTable(c.text, "Translations/t");
        // Equal sizes plus every expected pair found means the table holds nothing else.
        EXPECT_EQ(t.size(), c.pairs.size());
        for (const auto& [key, shown] : c.pairs) {
            EXPECT_EQ(t.count(key) ? t.at(key) : "(none)", shown);
        }
        ASSERT_EQ(log.lines().size(), c.warning ? 1u : 0u);
        if (c.warning) {
            EXPECT_TRUE(log.contains(hw::log::Level::Warning, c.warning)) << log.lines()[0].text;
            // This limit is the log's own, not the table's: a 10 MB line must not be copied into
            // the message.
            EXPECT_LE(log.lines()[0].text.size(), hw::log::kMaxLineBytes + 100);
        }
    }
}

}  // namespace

// Callers put numbers and names into the translated text, so a translation that lost a
// placeholder would show a sentence with a hole in it.
TEST(TranslationTables, ShippedTablesParseCleanlyAndKeepEveryPlaceholder) {
    const std::filesystem::path folder = hw::assets_root() / "Resources/Translations";
    size_t tables = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Resources::Load takes the name without the Resources folder and the extension, so the
        // stem is used.
        const std::string name = "Translations/" + entry.path().stem().string();
        const std::optional<std::string> text = hw::Resources::Load(name);
        ASSERT_TRUE(text) << name;
        hw::log::Capture log;
        const TranslationControl::Table table = TranslationControl::ParseTable(*text, name);
        EXPECT_TRUE(log.lines().empty()) << name;
        for (const auto& [key, shown] : table) {
            for (std::string_view mark : {"999", "[EMOJI_GOES_HERE]", "[ITEM_NAME]", "13", "<b>"}) {
                // Checks one direction by substring: a mark in the English key must appear in the
                // translation, but how often it appears is not compared.
                const bool lost =
                    key.find(mark) != std::string::npos && shown.find(mark) == std::string::npos;
                EXPECT_FALSE(lost) << name << ": " << key << " lost " << mark;
            }
        }
        tables++;
    }
    // Without this, an empty folder would pass with nothing checked.
    EXPECT_GT(tables, 0u);
}

// The narration speaks these very captions, so each language needs every one of them.
TEST(TranslationTables, EveryLanguageTellsTheWholeIntro) {
    std::vector<std::string_view> keys(IntroControl::intro_texts.begin(),
                                       IntroControl::intro_texts.end());
    keys.insert(keys.end(), {"BASED ON A TRUE STORY", "Tap To Skip Intro"});
    for (const char* lang :
         {"french", "spanish", "portuguese", "italian", "indonesian", "vietnamese"}) {
        const std::string name = std::string("Translations/") + lang + "_intro";
        const std::optional<std::string> text = hw::Resources::Load(name);
        ASSERT_TRUE(text) << name;
        const TranslationControl::Table table = TranslationControl::ParseTable(*text, name);
        // Together with the search below, this rules out extra entries, such as a caption the game
        // no longer uses.
        EXPECT_EQ(table.size(), keys.size()) << name;
        for (std::string_view key : keys) {
            const auto it = table.find(std::string(key));
            // Must stop the test here, since the next check reads through the iterator.
            ASSERT_NE(it, table.end()) << name << ": " << key;
            // A translation equal to its English key counts as not translated.
            EXPECT_NE(it->second, key) << name;
        }
    }
}
