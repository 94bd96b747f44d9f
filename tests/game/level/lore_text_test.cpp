/*
 * Tests how a lore page is cut into language sections and how GetLore chooses one. Pages come from
 * an in-memory reader in place of the game's files, and log captures show which warnings and
 * errors were raised on the way.
 */
#include "game/level/lore_text.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/log.h"

namespace {
// The lambda holds its own copy of the map, so the reader stays valid after the argument is gone.
// An unknown name gives nullopt, which stands for a missing file.
TextResourceReader Resources(std::map<std::string, std::string> files) {
    return [files](const std::string& name) -> std::optional<std::string> {
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
}
}  // namespace

TEST(LoreText, ParseSection) {
    // Mixes line endings, stray spaces, two tags on one line and bracketed words. "[einmal]"
    // counts as a tag and so ends the German section at "Es war".
    const std::string text =
        "[english]\n  Once upon a time.\n\n[French]\r\nIl était une fois.  \n[spanish][german] "
        "Es war [einmal] ok.\n[x-y] still german";
    struct Case {
        const char* language;
        std::optional<std::string> section;
    };
    const Case cases[] = {
        {"english", "Once upon a time."},
        {"ENGLISH", "Once upon a time."},
        {"french", "Il était une fois."},
        {"spanish", ""},
        // "[x-y]" is not a tag (the hyphen is no word character), so it stays in the text.
        {"german", "Es war"},
        {"italian", std::nullopt},
        {"fr.nch", std::nullopt},  // no pattern characters: the name is taken literally
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoreText::ParseSection(text, c.language), c.section) << c.language;
    }
    EXPECT_EQ(LoreText::ParseSection("[a]", "a"), std::optional<std::string>(""));
    // Empty brackets are no tag and stay in the text.
    EXPECT_EQ(LoreText::ParseSection("[a] x [] y", "a"), std::optional<std::string>("x [] y"));
}

TEST(LoreText, GetLoreFallsBackToEnglish) {
    // French has a tag but no text, and German has no tag: both must fall back in the same way.
    auto read = Resources({{"Lore/Lore4", "[english]Hello\n[french]\n[spanish]Hola"}});
    struct Case {
        const char* language;
        const char* text;
        bool warned;
    };
    const Case cases[] = {
        {"english", "Hello", false}, {"", "Hello", false},      {"  ", "Hello", false},
        {"spanish", "Hola", false},  {"french", "Hello", true}, {"german", "Hello", true},
    };
    for (const Case& c : cases) {
        // A fresh capture for each language, so that a warning from an earlier one cannot satisfy
        // this check.
        hw::log::Capture capture;
        EXPECT_EQ(LoreText::GetLore(4, c.language, read), c.text) << c.language;
        // Checked in both directions: a blank language gets the English text with no warning, a
        // named one without text gets it with a warning.
        EXPECT_EQ(capture.contains(hw::log::Level::Warning,
                                   "[Lore/Lore4] No '" + std::string(c.language) +
                                       "' section; falling back to English."),
                  c.warned)
            << c.language;
    }
}

TEST(LoreText, MissingFileOrEnglishSectionGivesNoText) {
    {
        hw::log::Capture capture;
        EXPECT_EQ(LoreText::GetLore(9, "english", Resources({})), "");
        EXPECT_TRUE(capture.contains(hw::log::Level::Error,
                                     "Could not find lore file at Resources/Lore/Lore9.txt"));
    }
    auto read = Resources({{"Lore/Lore2", "[french]Bonjour"}});
    // English fails directly and German fails after its fallback, so both end in the same error.
    for (const char* language : {"english", "german"}) {
        hw::log::Capture capture;
        EXPECT_EQ(LoreText::GetLore(2, language, read), "");
        EXPECT_TRUE(
            capture.contains(hw::log::Level::Error, "Section '[english]' not found in lore text."));
    }
}
