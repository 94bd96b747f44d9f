/*
 * Parses markup strings and checks the characters that come out together with their styles,
 * colours, links and sprites. The parser keeps one entry per shown character, with its own style
 * flags and with indices into separate link and sprite lists, so the tests compare entries by
 * position. Markup that is not a well-formed known tag has to survive as literal text.
 */
#include "engine/ui/text/rich_text.h"

#include <gtest/gtest.h>

namespace {

using hw::parse_rich_text;

TEST(RichText, StripsTheGamesTagsAndKeepsEverythingElse) {
    struct Case {
        const char* markup;
        const char* plain;
    };
    // Opening and closing tags are judged separately: in the #GG0000 case the bad opener stays as
    // text, yet its closer is dropped like any stray closing tag of a known kind. In "<<b>>" only
    // the inner <b> is a tag, which leaves "<>".
    const Case cases[] = {
        {"You have failed this level <b>3</b> times.", "You have failed this level 3 times."},
        {"<color=#D4D4D4>Your bum will be clean for only </color>45.7<color=#D4D4D4> "
         "years.</color>",
         "Your bum will be clean for only 45.7 years."},
        {"agree the new <link=\"https://x.test/p\"><b><u>Terms & Conditions</u></b></link> now",
         "agree the new Terms & Conditions now"},
        {"<i>Tap to open</i>", "Tap to open"},
        {"12 <sprite=\"emoji_sheet\" name=\"emoji_sheet_0\">!", "12 !"},
        {"<#FFAA00>x</color><COLOR=#ffffff>y</COLOR>", "xy"},
        {"a<br>b", "a\nb"},
        {"<s>gone</s>", "gone"},
        // Not tags: shown as written.
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
        {"<unknown>x</unknown>", "<unknown>x</unknown>"},
        {"<color=#GG0000>x</color>", "<color=#GG0000>x"},
        {"<color>x", "<color>x"},
        {"<sprite=\"sheet\">x", "<sprite=\"sheet\">x"},
        {"< b>x", "< b>x"},
        {"<b", "<b"},
        {"<<b>>", "<>"},
        {"<noparse><b>raw</b></noparse><b>x</b>", "<b>raw</b>x"},
        {"</b></i></color></link>ok", "ok"},
        {"([KEY_BINDING] on PC)", "([KEY_BINDING] on PC)"},
    };
    for (const Case& c : cases) EXPECT_EQ(hw::strip_rich_text_tags(c.markup), c.plain) << c.markup;
}

TEST(RichText, StylesNestAndClose) {
    const auto t = parse_rich_text("<b>A<i>B</b>C</i>D<u>E</u><s>F</s><b><b>G</b>H</b>I");
    ASSERT_EQ(t.plain_text(), "ABCDEFGHI");
    struct Flags {
        bool b, i, u, s;
    };
    const Flags expected[] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 0},
                              {0, 0, 0, 1}, {1, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}};
    for (size_t k = 0; k < t.chars.size(); k++) {
        EXPECT_EQ(t.chars[k].bold, expected[k].b) << k;
        EXPECT_EQ(t.chars[k].italic, expected[k].i) << k;
        EXPECT_EQ(t.chars[k].underline, expected[k].u) << k;
        EXPECT_EQ(t.chars[k].strikethrough, expected[k].s) << k;
    }
}

TEST(RichText, ColoursStackAndParseEveryForm) {
    const auto t = parse_rich_text("a<color=#FF0000>b<color=#00FF0080>c</color>d</color>e");
    ASSERT_EQ(t.chars.size(), 5u);
    // No colour is different from white: it leaves the choice to the text's own colour.
    EXPECT_FALSE(t.chars[0].color);
    EXPECT_EQ(t.chars[1].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(t.chars[2].color, glm::vec4(0, 1, 0, 128 / 255.0f));
    // Closing the inner colour returns to the enclosing red, not to the default.
    EXPECT_EQ(t.chars[3].color, glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(t.chars[4].color);

    struct Case {
        const char* value;
        std::optional<glm::vec4> color;
    };
    // Three and four digit forms double each digit, so the 8 in #F008 becomes 88 in hex, an alpha
    // of 136. Five or ten digits, a lone # and hex without the # are refused.
    const Case cases[] = {
        {"#FFAA00", glm::vec4(1, 170 / 255.0f, 0, 1)},
        {"#ffaa00", glm::vec4(1, 170 / 255.0f, 0, 1)},
        {"#F00", glm::vec4(1, 0, 0, 1)},
        {"#F008", glm::vec4(1, 0, 0, 136 / 255.0f)},
        {"white", glm::vec4(1, 1, 1, 1)},
        {"RED", glm::vec4(1, 0, 0, 1)},
        {"#FFAA0", std::nullopt},
        {"#", std::nullopt},
        {"FFAA00", std::nullopt},
        {"#FFAA00FF00", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(hw::parse_rich_text_color(c.value), c.color) << c.value;
    // Inside a tag the value may also be quoted.
    EXPECT_EQ(parse_rich_text("<color=\"#0000FF\">x").chars[0].color, glm::vec4(0, 0, 1, 1));
}

TEST(RichText, LinksCarryTheirIdsInOrder) {
    const auto t =
        parse_rich_text("<link=\"https://a.test/?q=1 2\">A</link>b<link=plain>C<link>D</link>e");
    ASSERT_EQ(t.links.size(), 3u);
    EXPECT_EQ(t.links[0].id, "https://a.test/?q=1 2");
    EXPECT_EQ(t.links[1].id, "plain");
    // A link without a value still gets an entry, with an empty id.
    EXPECT_EQ(t.links[2].id, "");
    // Links do not stack. Opening the one around D ends C's link although that was never closed,
    // and a single </link> then leaves e with none.
    const int expected[] = {0, -1, 1, 2, -1};
    for (size_t k = 0; k < 5; k++) EXPECT_EQ(t.chars[k].link, expected[k]) << k;
}

TEST(RichText, SpritesByNameOrIndexAreOneCharacterEach) {
    // An unquoted number is an index, while a quoted one names a sheet: <sprite=3> has index 3 and
    // no sheet, but "9" is a sheet. The index is -1 where only a name is given.
    const auto t = parse_rich_text(
        "<sprite=\"emoji_sheet\" name=\"emoji_sheet_0\"><sprite=\"emoji_sheet_2\" "
        "name=\"emoji_sheet_1\"><sprite=3><sprite name='x'><sprite=\"s\" index=7><sprite=\"9\" "
        "index=1>");
    ASSERT_EQ(t.sprites.size(), 6u);
    ASSERT_EQ(t.chars.size(), 6u);
    struct Expected {
        const char* sheet;
        const char* name;
        int index;
    };
    const Expected expected[] = {{"emoji_sheet", "emoji_sheet_0", -1},
                                 {"emoji_sheet_2", "emoji_sheet_1", -1},
                                 {"", "", 3},
                                 {"", "x", -1},
                                 {"s", "", 7},
                                 {"9", "", 1}};
    for (size_t k = 0; k < 6; k++) {
        EXPECT_EQ(t.sprites[k].sheet, expected[k].sheet) << k;
        EXPECT_EQ(t.sprites[k].name, expected[k].name) << k;
        EXPECT_EQ(t.sprites[k].index, expected[k].index) << k;
        EXPECT_EQ(t.chars[k].sprite, static_cast<int>(k));
        // The placeholder gives a sprite a position among the characters, which its sprite index
        // then refers to.
        EXPECT_EQ(t.chars[k].code_point, hw::object_replacement_character);
    }
    // Placeholders are left out of the plain text, so with sprites present its positions no longer
    // line up with chars.
    EXPECT_EQ(t.plain_text(), "");
}

}  // namespace
