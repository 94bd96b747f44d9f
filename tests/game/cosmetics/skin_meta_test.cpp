/*
 * Checks two text parsers: one turns a skin's metadata into a SkinMeta with numbered variants, the
 * other turns the loot list into entries with section, key, variant ids and rarity. Both work on
 * text passed in, so the tests share no state and need no fixture. Malformed parts are dropped or
 * replaced by a default, and parsing goes on with the next line.
 */
#include "game/cosmetics/skin_meta.h"

#include <gtest/gtest.h>

#include "game/cosmetics/loot_entry.h"

namespace {

TEST(SkinMetaTest, VariantsAreNumberedBySectionAndSorted) {
    // The headings come in the order 3, 1, 2, 2 and the result is sorted 1, 2, 3. Case and blanks
    // in a heading don't matter, while Variantx is no variant and its name goes nowhere. A
    // fullname under Notes still belongs to the item, and the later value wins.
    const SkinMeta m = ParseSkinMetadata(
        "fullname: Cowboy Hat\nrarity: Rare\n"
        "[Variant 3]\nname: Three\n"
        "[variant 1]\nname: One\n"
        "[ VARIANT   2 ]\nname: Two\n"
        "[Variant 2]\nname: Two again\nrarity: Epic\n"
        "[Variantx]\nname: ignored\n"
        "[Notes]\nfullname: Later Name\n",
        "");
    EXPECT_EQ(m.FullName, "Later Name");
    EXPECT_EQ(m.Rarity, "Rare");
    ASSERT_EQ(m.Variants.size(), 3u);
    EXPECT_EQ(m.Variants[0].Id, "variant 1");
    EXPECT_EQ(m.Variants[0].Name, "One");
    // A later section with the same number replaces the earlier one, header text and all.
    EXPECT_EQ(m.Variants[1].Id, "Variant 2");
    EXPECT_EQ(m.Variants[1].Name, "Two again");
    EXPECT_EQ(m.Variants[1].Rarity, "Epic");
    EXPECT_EQ(m.Variants[2].Name, "Three");
    EXPECT_FALSE(m.Variants[2].Rarity.has_value());
}

TEST(SkinMetaTest, NegativeVariantNumbersAreDropped) {
    const SkinMeta m = ParseSkinMetadata("[Variant -1]\nname: x\n[Variant 0]\nname: y\n", "");
    ASSERT_EQ(m.Variants.size(), 1u);
    EXPECT_EQ(m.Variants[0].Name, "y");
}

TEST(SkinMetaTest, ColoursAndFinishes) {
    struct Case {
        const char* line;
        int slot;
        glm::vec4 color;
        bool gold, diamond, chaos, lite;
    };
    const glm::vec4 unset{0, 0, 0, 0};
    // Key col1 is slot 0. A short colour doubles its digits, so the last 8 in #0f08 becomes an
    // alpha of 0x88; without alpha digits, alpha is 1. Finish words set a flag and leave the
    // colour unset. Five digits, a lacking # or an unknown word change nothing.
    const Case cases[] = {
        {"col1: #F00", 0, {1, 0, 0, 1}, false, false, false, false},
        {"col2: #0f08", 1, {0, 1, 0, 0x88 / 255.0f}, false, false, false, false},
        {"col3: #336699",
         2,
         {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1},
         false,
         false,
         false,
         false},
        {"col5: #FFFFFF80", 4, {1, 1, 1, 0x80 / 255.0f}, false, false, false, false},
        {"col2: Gold", 1, unset, true, false, false, false},
        {"col1: DIAMOND", 0, unset, false, true, false, false},
        {"col4: chaos", 3, unset, false, false, true, false},
        {"col3: Chaos_Lite", 2, unset, false, false, false, true},
        {"col1: #12345", 0, unset, false, false, false, false},
        {"col1: red", 0, unset, false, false, false, false},
        {"col1: 336699", 0, unset, false, false, false, false},
        {"COL2 : #FFF", 1, {1, 1, 1, 1}, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const SkinMeta m = ParseSkinMetadata(std::string("[Variant 0]\n") + c.line + "\n", "");
        ASSERT_EQ(m.Variants.size(), 1u);
        const VariantMeta& v = m.Variants[0];
        for (int s = 0; s < kColorSlots; s++) {
            const glm::vec4 expected = s == c.slot ? c.color : unset;
            for (int k = 0; k < 4; k++) EXPECT_NEAR(v.Colors[s][k], expected[k], 1e-6) << s;
            EXPECT_EQ(v.IsGold[s], s == c.slot && c.gold);
            EXPECT_EQ(v.IsDiamond[s], s == c.slot && c.diamond);
            EXPECT_EQ(v.IsChaos[s], s == c.slot && c.chaos);
            EXPECT_EQ(v.IsChaosLite[s], s == c.slot && c.lite);
        }
    }
}

TEST(SkinMetaTest, SlotsOutsideOneToFiveAndBothFieldsOfOneSlot) {
    // There is no slot for col0 or col6, so both are dropped. The colour for col2 does not clear
    // the finish set before it: slot 1 ends up with gold and a red of 16 / 255.
    const SkinMeta m =
        ParseSkinMetadata("[Variant 0]\ncol0: #FFF\ncol6: gold\ncol2: gold\ncol2: #102030\n", "");
    const VariantMeta& v = m.Variants.at(0);
    EXPECT_TRUE(v.IsGold[1]);
    EXPECT_NEAR(v.Colors[1].r, 0x10 / 255.0f, 1e-6);
    for (int s : {0, 2, 3, 4}) {
        EXPECT_FALSE(v.HasFinish(s));
        EXPECT_EQ(v.Colors[s], glm::vec4(0));
    }
}

TEST(SkinMetaTest, LanguageSuffixesAndColons) {
    const std::string text =
        "fullname: Ol' Reliable: The Cart\nfullname_french: Le Fidèle\n"
        "[Variant 0]\nname: Red: Very Red\nname_french: Rouge\nname_vietnamese: Đỏ\n"
        "[Variant 1]\nname: Blue\n";
    struct Case {
        const char* lang;
        const char* full;
        std::optional<std::string> v0, v1;
    };
    // A line splits at its first colon. English reads the keys without a suffix; other languages
    // read their own and don't fall back to English, so an untranslated variant has no name and an
    // untranslated item an empty one.
    const Case cases[] = {
        {"", "Ol' Reliable: The Cart", "Red: Very Red", "Blue"},
        {"english", "Ol' Reliable: The Cart", "Red: Very Red", "Blue"},
        {"french", "Le Fidèle", "Rouge", std::nullopt},
        {"vietnamese", "", "Đỏ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        const SkinMeta m = ParseSkinMetadata(text, c.lang);
        EXPECT_EQ(m.FullName, c.full);
        ASSERT_EQ(m.Variants.size(), 2u);
        EXPECT_EQ(m.Variants[0].Name, c.v0);
        EXPECT_EQ(m.Variants[1].Name, c.v1);
    }
}

TEST(LootListTest, VariantSpecs) {
    struct Case {
        const char* field;
        std::vector<int32_t> ids;
    };
    // A number may stand alone or follow the word variant, and unreadable text means variant 0. A
    // multi-unlock list instead leaves out the part it can't read, so 1/x/4 gives 1 and 4, and an
    // empty list stays empty.
    const Case cases[] = {
        {"Variant 3", {3}},
        {"VARIANT3", {3}},
        {" 2 ", {2}},
        {"", {0}},
        {"abc", {0}},
        {"variant x", {0}},
        {"Multi-Unlock:1/x/4", {1, 4}},
        {"multi-unlock:", {}},
        {"multi-unlock: 2 / 3", {2, 3}},
        {"variantvariant 5", {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(ParseLootVariantIds(c.field), c.ids);
    }
}

TEST(LootListTest, SectionsCommentsAndBadLines) {
    // A line with fewer than three fields is skipped and a fourth field is ignored. Blanks around
    // fields and the carriage return at the end are trimmed. The first entry stands before any
    // heading, so its section is empty.
    const auto entries = ParseLootList(
        "early, 1, Common\n"
        "// a comment, 1, Rare\n"
        "\n"
        "[Hair]\n"
        "  hat-cowboy , variant 2 , Rare , extra\n"
        "hat-army, 1\n"
        "[ Bodies ]\n"
        "body-karen, multi-unlock:0/1, Epic\r\n");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], LootEntry("", "early", {1}, "Common"));
    EXPECT_EQ(entries[1], LootEntry("Hair", "hat-cowboy", {2}, "Rare"));
    // Section names are kept as written.
    EXPECT_EQ(entries[2], LootEntry(" Bodies ", "body-karen", {0, 1}, "Epic"));
}

}  // namespace
