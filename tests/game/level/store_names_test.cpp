#include "game/level/store_names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "engine/ui/text/text_case.h"

namespace {
// Bytes outside a to z pass through unchanged, so the UTF-8 bytes of a sign such as the degree
// sign in the French text survive.
std::string AsciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string Identity(std::string_view s) {
    return std::string(s);
}

// The numbered fallback is looked up with 999 in place of the level, so a translation has to keep
// 999 for the real number to replace it. Other text comes back untranslated.
std::string French(std::string_view s) {
    if (s == "Store #999") return "Magasin n°999";
    if (s == "We ran out of names!") return "Plus de noms !";
    return std::string(s);
}

StoreNameAndMotto ForLevel(int level, const std::optional<std::string>& text) {
    return StoreNames::ForLevel(level, text, Identity, AsciiUpper);
}
}  // namespace

TEST(StoreNames, ResourceName) {
    EXPECT_EQ(StoreNames::ResourceName(""), "grocery store names-english");
    EXPECT_EQ(StoreNames::ResourceName("english"), "grocery store names-english");
    EXPECT_EQ(StoreNames::ResourceName("french"), "grocery store names-french");
    hw::log::Capture capture;
    // A language that would lead out of the folder yields the English list's name instead of
    // becoming part of a resource name.
    EXPECT_EQ(StoreNames::ResourceName("../secret"), "grocery store names-english");
}

TEST(StoreNames, ParseLine) {
    struct Case {
        const char* line;
        bool ok;
        const char* name;
        const char* motto;
    };
    // A line is a name, a colon and a quoted motto that ends the line. The name may hold colons
    // and quotes of its own, as in "Time: 9 to 5", and may be empty, but a motto with quotes
    // inside it is refused. Spaces around the colon are dropped.
    const Case cases[] = {
        {"Shop Mart: \"Buy it all\"", true, "Shop Mart", "Buy it all"},
        {"Shop Mart   :    \"Buy it all\"", true, "Shop Mart", "Buy it all"},
        {"Shop Mart:\"\"", true, "Shop Mart", ""},
        {"Time: 9 to 5: \"Open late\"", true, "Time: 9 to 5", "Open late"},
        {": \"No name\"", true, "", "No name"},
        {"Joe's \"Best\": \"Fresh\"", true, "Joe's \"Best\"", "Fresh"},
        {"Shop Mart: \"Say \"hi\"\"", false, "", ""},
        {"Shop Mart: Buy it all", false, "", ""},
        {"Shop Mart \"Buy it all\"", false, "", ""},
        {"Shop Mart: \"Buy it all\" x", false, "", ""},
        {"\"", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        // The dashes differ from each expected result, so an empty name or motto passes only if
        // ParseLine really wrote it.
        std::string name = "-", motto = "-";
        EXPECT_EQ(StoreNames::ParseLine(c.line, name, motto), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(name, c.name) << c.line;
            EXPECT_EQ(motto, c.motto) << c.line;
        }
    }
}

TEST(StoreNames, ForLevel) {
    // The text starts with a UTF-8 byte order mark and mixes both line endings with stray spaces,
    // none of which may reach a name. The damaged and the empty line still take up levels 3 and 4,
    // so "Last Stop" stays at level 5.
    const std::string text =
        "\xEF\xBB\xBF"
        "Hoard Mart: \"Take more\"\r\n"
        "  Roll Barn :\"Softest prices\"  \n"
        "broken line\n"
        "\n"
        "Last Stop: \"End\"\n";
    struct Case {
        int level;
        const char* name;
        const char* motto;
    };
    const Case cases[] = {
        {1, "HOARD MART", "\"Take more\""},
        {2, "ROLL BARN", "\"Softest prices\""},
        {3, "?", "?"},
        {4, "?", "?"},
        {5, "LAST STOP", "\"End\""},
        // The final line feed does not make an empty sixth line.
        {6, "STORE #6", "\"We ran out of names!\""},
        {120, "STORE #120", "\"We ran out of names!\""},
        {0, "?", "?"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the count to this level's message. Level 0 also
        // gives question marks, but without naming a line.
        hw::log::Capture capture;
        StoreNameAndMotto r = ForLevel(c.level, text);
        EXPECT_EQ(r.store_name, c.name) << c.level;
        EXPECT_EQ(r.store_motto, c.motto) << c.level;
        // A damaged line of the file is named in the log; the store goes without a name.
        EXPECT_EQ(
            capture.count("'grocery store names.txt' line " + std::to_string(c.level) + " is not"),
            c.level == 3 || c.level == 4 ? 1u : 0u)
            << c.level;
    }
}

TEST(StoreNames, BeyondTheListUsesTranslatedTexts) {
    // The list has one line, so level 3 is past its end. "Magasin n°999" becomes "Magasin n°3" and
    // is then upper-cased; the motto gets its quotes but keeps its case.
    StoreNameAndMotto r = StoreNames::ForLevel(3, std::string("A: \"b\""), French, AsciiUpper);
    EXPECT_EQ(r.store_name, "MAGASIN N°3");
    EXPECT_EQ(r.store_motto, "\"Plus de noms !\"");
}

TEST(StoreNames, MissingResourceWarnsAndKeepsQuestionMarks) {
    hw::log::Capture capture;
    StoreNameAndMotto r = ForLevel(1, std::nullopt);
    EXPECT_EQ(r.store_name, "?");
    EXPECT_EQ(r.store_motto, "?");
    EXPECT_TRUE(capture.contains(hw::log::Level::Warning,
                                 "Could not load 'grocery store names.txt' from Resources."));
}

// Every level up to 150 has a name of its own in every shipped language, so no store in the
// played range falls back to "Store #N" or shows "?".
TEST(StoreNames, ShippedListsNameTheFirst150LevelsInEveryLanguage) {
    const std::string prefix = "grocery store names-";
    size_t lists = 0;
    // Lists are found by their file name prefix, so a newly added language is checked without
    // changing this test.
    for (const auto& entry : std::filesystem::directory_iterator(hw::assets_root() / "Resources")) {
        const std::string stem = entry.path().stem().string();
        if (stem.rfind(prefix, 0) != 0) continue;
        const std::optional<std::string> text = hw::Resources::Load(stem);
        ASSERT_TRUE(text) << stem;
        for (int level = 1; level <= 150; level++) {
            hw::log::Capture capture;
            // Upper-casing here understands UTF-8, unlike AsciiUpper, which would leave accented
            // letters as they are.
            const StoreNameAndMotto r = StoreNames::ForLevel(
                level, text, Identity, [](std::string_view s) { return hw::to_upper_utf8(s); });
            EXPECT_TRUE(capture.lines().empty()) << stem << " level " << level;
            EXPECT_NE(r.store_name, "?") << stem << " level " << level;
            // Texts pass through Identity, so the fallback would be the English one in whichever
            // list is being read. It is compared in capitals because the name has been
            // upper-cased.
            EXPECT_NE(r.store_name, "STORE #" + std::to_string(level))
                << stem << " level " << level;
        }
        lists++;
    }
    // Without this the test would pass even if no list had been found.
    EXPECT_GE(lists, 2u);
}
