#include "engine/ui/text/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/log.h"
#include "engine/platform/temp_dir.h"
#include "engine/ui/text/font_library.h"

namespace {

using namespace hw;

class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { library_ = new FontLibrary(HW_SOURCE_ASSETS "/Fonts"); }
    static void TearDownTestSuite() {
        delete library_;
        library_ = nullptr;
    }

    const FontFamily& sans() const { return library_->default_family(); }
    const FontFamily& lobster() const { return library_->family("Lobster"); }

    TextLayout layout(std::string_view markup, TextSettings s = {},
                      const FontFamily* family = nullptr) {
        return layout_text(markup, family ? *family : sans(), s, atlas_);
    }

    static FontLibrary* library_;
    GlyphAtlas atlas_;
};

FontLibrary* TextLayoutTest::library_ = nullptr;

TEST_F(TextLayoutTest, AllFacesLoadIncludingOpenTypeCff) {
    for (const char* name : {"OpenSans", "Lobster", "BebasNeue", "ComicNeue"}) {
        const FontFamily* family = library_->find(name);
        ASSERT_NE(family, nullptr) << name;
        EXPECT_TRUE(family->has_face()) << name;
        const ResolvedGlyph g = family->resolve('A', FontStyle::Regular);
        EXPECT_EQ(g.font, family->metrics_font()) << name;
        EXPECT_NE(g.glyph, 0) << name;
    }
    EXPECT_EQ(library_->find("Arial"), nullptr);
    log::Capture capture;
    EXPECT_EQ(&library_->family("Arial"), &sans());
    EXPECT_TRUE(capture.contains(log::Level::Warning, "Arial"));
}

TEST_F(TextLayoutTest, BoldAndItalicSelectFacesOrSynthesiseThem) {
    struct Case {
        const char* family;
        FontStyle style;
        const char* face;
        bool synthetic_bold, synthetic_italic;
    };
    const Case cases[] = {
        {"OpenSans", FontStyle::Regular, "OpenSans-Regular.ttf", false, false},
        {"OpenSans", FontStyle::Bold, "OpenSans-Bold.ttf", false, false},
        {"OpenSans", FontStyle::Italic, "OpenSans-Italic.ttf", false, false},
        {"OpenSans", FontStyle::BoldItalic, "OpenSans-BoldItalic.ttf", false, false},
        {"Lobster", FontStyle::Bold, "Lobster-Regular.otf", true, false},
        {"Lobster", FontStyle::BoldItalic, "Lobster-Regular.otf", true, true},
        {"BebasNeue", FontStyle::Regular, "BebasNeue-Bold.otf", false, false},
        {"BebasNeue", FontStyle::Italic, "BebasNeue-Bold.otf", false, true},
        {"ComicNeue", FontStyle::Bold, "ComicNeue-Bold.otf", false, false},
    };
    for (const Case& c : cases) {
        const ResolvedGlyph g = library_->family(c.family).resolve('k', c.style);
        ASSERT_NE(g.font, nullptr);
        EXPECT_EQ(g.font->name(), c.face) << c.family << static_cast<int>(c.style);
        EXPECT_EQ(g.synthetic_bold, c.synthetic_bold) << c.family << static_cast<int>(c.style);
        EXPECT_EQ(g.synthetic_italic, c.synthetic_italic) << c.family << static_cast<int>(c.style);
    }

    // The faces reach the quads: bold is wider, a faked bold grows, a faked italic slants.
    EXPECT_GT(layout("<b>MMMM</b>").preferred_size.x, layout("MMMM").preferred_size.x);
    const TextLayout fake = layout("<b><i>H</i></b>", {}, &lobster());
    ASSERT_EQ(fake.glyphs.size(), 1u);
    EXPECT_GT(fake.glyphs[0].grow_em, 0);
    EXPECT_GT(fake.glyphs[0].corners[0].x, fake.glyphs[0].corners[3].x);  // top leans right
    const TextLayout real = layout("<b><i>H</i></b>");
    EXPECT_EQ(real.glyphs[0].grow_em, 0);
    EXPECT_EQ(real.glyphs[0].corners[0].x, real.glyphs[0].corners[3].x);
}

TEST_F(TextLayoutTest, VietnameseInLobsterFallsBackGlyphByGlyph) {
    const std::u32string text = U"Tiếng Việt đường ơ ư Ấ";
    const FontFamily& display = lobster();
    int fell_back = 0;
    for (char32_t cp : text) {
        if (cp == ' ') continue;
        const ResolvedGlyph g = display.resolve(cp, FontStyle::Regular);
        ASSERT_NE(g.font, nullptr);
        ASSERT_NE(g.glyph, 0) << std::hex << static_cast<unsigned>(cp);
        if (g.font != display.metrics_font()) {
            EXPECT_EQ(g.font->name(), "OpenSans-Regular.ttf");
            fell_back++;
        }
    }
    EXPECT_EQ(display.resolve('T', FontStyle::Regular).font->name(), "Lobster-Regular.otf");
    EXPECT_GE(fell_back, 6);  // ế ệ đ ư ờ ơ ư Ấ are missing from Lobster
    // Bold falls back to the fallback's real bold face, and so does a bold-only face.
    EXPECT_EQ(display.resolve(U'ệ', FontStyle::Bold).font->name(), "OpenSans-Bold.ttf");
    EXPECT_EQ(library_->family("BebasNeue").resolve(U'ệ', FontStyle::Regular).font->name(),
              "OpenSans-Bold.ttf");

    const TextLayout l = layout("Tiếng Việt", {}, &display);
    EXPECT_EQ(l.glyphs.size(), 9u);  // every letter drawn, the space not
    for (const GlyphQuad& q : l.glyphs) {
        EXPECT_GE(q.page, 0);
        EXPECT_LT(q.uv_min.x, q.uv_max.x);
    }
}

// Bebas Neue draws small letters as capitals; the letters it lacks come from the fallback as
// capitals too, so "Cài đặt" does not show one small "ặ" among capitals. Other faces keep case.
TEST_F(TextLayoutTest, ACapitalsOnlyFaceFallsBackToCapitals) {
    const FontFamily& bebas = library_->family("BebasNeue");
    for (const auto& [small, capital] : {std::pair{U'ặ', U'Ặ'}, std::pair{U'ư', U'Ư'},
                                         std::pair{U'ỹ', U'Ỹ'}, std::pair{U'Ệ', U'Ệ'}}) {
        const ResolvedGlyph shown = bebas.resolve(small, FontStyle::Regular);
        ASSERT_NE(shown.font, nullptr);
        EXPECT_EQ(shown.font->name(), "OpenSans-Bold.ttf");
        EXPECT_EQ(shown.glyph, shown.font->glyph_index(capital)) << static_cast<unsigned>(small);
    }
    const ResolvedGlyph lobster_small = lobster().resolve(U'ặ', FontStyle::Regular);
    EXPECT_EQ(lobster_small.glyph, lobster_small.font->glyph_index(U'ặ'));
    EXPECT_NE(lobster_small.glyph, lobster_small.font->glyph_index(U'Ặ'));
}

TEST_F(TextLayoutTest, TagsAreStrippedAndColoursApplied) {
    TextSettings s;
    s.color = {0.2f, 0.4f, 0.6f, 0.5f};
    const TextLayout l = layout("A<color=#FF0000>B<b>C</b></color><color=#00FF0080>D</color>", s);
    ASSERT_EQ(l.glyphs.size(), 4u);
    EXPECT_EQ(l.glyphs[0].color, s.color);
    EXPECT_EQ(l.glyphs[1].color, glm::vec4(1, 0, 0, 0.5f));  // the text's alpha scales tags
    EXPECT_EQ(l.glyphs[2].color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(l.glyphs[3].color, glm::vec4(0, 1, 0, 0.5f * 128 / 255.0f));
    for (int k = 0; k < 4; k++) EXPECT_EQ(l.glyphs[k].char_index, k);
    // A glyph sits left of the next one, on one baseline.
    EXPECT_LT(l.glyphs[0].corners[0].x, l.glyphs[1].corners[0].x);
    ASSERT_EQ(l.lines.size(), 1u);
}

TEST_F(TextLayoutTest, SizeGrowsWithTextAndWrapsAtTheWidth) {
    const TextLayout one = layout("Hoard");
    const TextLayout two = layout("Hoard more");
    EXPECT_GT(two.preferred_size.x, one.preferred_size.x);
    EXPECT_GT(two.rendered_size().x, one.rendered_size().x);
    EXPECT_EQ(two.preferred_size.y, one.preferred_size.y);
    EXPECT_GT(one.rendered_size().y, 0);
    EXPECT_LE(one.rendered_size().y, one.preferred_size.y);

    // Kerning pulls pairs together: "AV" is narrower than "A" and "V" apart.
    EXPECT_LT(layout("AV").preferred_size.x,
              layout("A").preferred_size.x + layout("V").preferred_size.x - 1);

    const TextLayout big = layout("Hoard", {.size = 72});
    EXPECT_NEAR(big.preferred_size.x, 2 * one.preferred_size.x, 0.01f);

    const std::string sentence = "To continue using the game you must agree to the new terms";
    TextSettings s;
    s.box = {300, 0};
    const TextLayout wrapped = layout(sentence, s);
    ASSERT_GT(wrapped.lines.size(), 2u);
    for (const TextLine& line : wrapped.lines) EXPECT_LE(line.width, 300.01f);
    EXPECT_LE(wrapped.preferred_size.x, 300.01f);
    EXPECT_GT(wrapped.preferred_size.y, 2 * one.preferred_size.y);
    // Wrapped lines break at spaces: every line starts with a letter.
    const std::u32string chars = U"To continue using the game you must agree to the new terms";
    for (const TextLine& line : wrapped.lines) EXPECT_NE(chars[line.first_char], U' ');

    s.wrap = false;
    EXPECT_EQ(layout(sentence, s).lines.size(), 1u);
    // A word longer than the box is broken between letters rather than overflowing.
    s.wrap = true;
    s.box = {60, 0};
    const TextLayout word = layout("Supercalifragilistic", s);
    EXPECT_GT(word.lines.size(), 1u);
    for (const TextLine& line : word.lines) EXPECT_LE(line.width, 60.01f);
    // Line breaks and line spacing.
    const TextLayout lines = layout("a\nb\n");
    ASSERT_EQ(lines.lines.size(), 3u);
    const float step = lines.lines[1].baseline - lines.lines[0].baseline;
    const TextLayout spaced = layout("a\nb", {.line_spacing = 1.5f});
    EXPECT_NEAR(spaced.lines[1].baseline - spaced.lines[0].baseline, 1.5f * step, 0.01f);
}

TEST_F(TextLayoutTest, AlignsLinesInTheBox) {
    struct Case {
        HorizontalAlignment h;
        VerticalAlignment v;
        float left_fraction;  // of the free width
        float top_fraction;   // of the free height
    };
    const Case cases[] = {
        {HorizontalAlignment::Left, VerticalAlignment::Top, 0, 0},
        {HorizontalAlignment::Center, VerticalAlignment::Middle, 0.5f, 0.5f},
        {HorizontalAlignment::Right, VerticalAlignment::Bottom, 1, 1},
    };
    const TextLayout natural = layout("Store Closed!");
    for (const Case& c : cases) {
        TextSettings s;
        s.box = {500, 200};
        s.horizontal = c.h;
        s.vertical = c.v;
        const TextLayout l = layout("Store Closed!", s);
        ASSERT_EQ(l.lines.size(), 1u);
        const float free_w = 500 - l.lines[0].width, free_h = 200 - l.preferred_size.y;
        EXPECT_NEAR(l.lines[0].left, c.left_fraction * free_w, 0.01f);
        EXPECT_NEAR(l.lines[0].baseline - natural.lines[0].baseline, c.top_fraction * free_h,
                    0.01f);
        EXPECT_NEAR(l.glyphs[0].corners[0].x - natural.glyphs[0].corners[0].x,
                    c.left_fraction * free_w, 0.01f);
    }
    // Centred lines of different widths share a centre.
    TextSettings s;
    s.box = {400, 0};
    s.horizontal = HorizontalAlignment::Center;
    const TextLayout two = layout("CART FULL!\nGO TO CHECKOUT", s);
    ASSERT_EQ(two.lines.size(), 2u);
    for (const TextLine& line : two.lines) EXPECT_NEAR(line.left + line.width / 2, 200, 0.01f);
}

TEST_F(TextLayoutTest, FindsTheLinkUnderAPoint) {
    const std::string text =
        "agree to the <link=\"terms\"><b><u>Terms & Conditions</u></b></link> and the "
        "<link=\"privacy\">Privacy Policy</link> please";
    TextSettings s;
    s.box = {260, 0};
    const TextLayout l = layout(text, s);
    ASSERT_EQ(l.links.size(), 2u);
    EXPECT_EQ(l.links[1].id, "privacy");
    ASSERT_GE(l.link_boxes.size(), 2u);
    for (const LinkBox& box : l.link_boxes)
        EXPECT_EQ(l.link_at((box.min + box.max) * 0.5f), box.link);
    EXPECT_EQ(l.link_at({1, 1}), -1);    // "agree"
    EXPECT_EQ(l.link_at({-5, 10}), -1);  // outside the text
    // The underline covers exactly the linked words of its line.
    ASSERT_FALSE(l.underlines.empty());
    const LinkBox& first = l.link_boxes.front();
    EXPECT_NEAR(l.underlines.front().min.x, first.min.x, 0.01f);
    // A link wrapped over two lines has a box on each, both giving the same link.
    TextSettings narrow;
    narrow.box = {120, 0};
    const TextLayout w = layout("x <link=\"a\">one two three</link>", narrow);
    int boxes_of_link = 0;
    for (const LinkBox& box : w.link_boxes) boxes_of_link += box.link == 0;
    EXPECT_GE(boxes_of_link, 2);
}

TEST_F(TextLayoutTest, PlacesInlineSpritesWithTheirAspect) {
    const SpriteAspect aspect = [](const RichSprite& s) -> std::optional<float> {
        if (s.sheet == "emoji_sheet") return 2.0f;
        return std::nullopt;
    };
    const std::string text = "12 <sprite=\"emoji_sheet\" name=\"emoji_sheet_1\">x";
    const TextLayout l = layout_text(text, sans(), {.size = 40}, atlas_, aspect);
    ASSERT_EQ(l.sprites.size(), 1u);
    const SpritePlacement& p = l.sprites[0];
    EXPECT_EQ(l.sprite_refs[p.sprite].name, "emoji_sheet_1");
    EXPECT_EQ(p.char_index, 3);
    EXPECT_NEAR(p.max.x - p.min.x, 80, 0.01f);
    EXPECT_NEAR(p.max.y - p.min.y, 40, 0.01f);
    EXPECT_GT(p.max.y, l.lines[0].baseline);  // sits on the baseline, dipping a little below
    EXPECT_LT(p.min.y, l.lines[0].baseline - 30);
    ASSERT_EQ(l.glyphs.size(), 3u);
    const TextLayout without = layout("12 x", {.size = 40});
    EXPECT_NEAR(l.glyphs[2].corners[3].x - without.glyphs[2].corners[3].x, 80, 0.5f);
    // A sprite the sheet lacks is neither drawn nor given room.
    const TextLayout missing =
        layout_text("12 <sprite=\"nope\" name=\"n\">x", sans(), {.size = 40}, atlas_, aspect);
    EXPECT_TRUE(missing.sprites.empty());
    EXPECT_NEAR(missing.glyphs[2].corners[3].x, without.glyphs[2].corners[3].x, 0.5f);
}

TEST_F(TextLayoutTest, UnderlineAndStrikeFollowRunsAndColours) {
    const TextLayout l = layout("<u>ab<color=#FF0000>cd</color></u> e <s>f</s>");
    ASSERT_EQ(l.underlines.size(), 2u);
    EXPECT_NEAR(l.underlines[0].max.x, l.underlines[1].min.x, 0.01f);
    EXPECT_EQ(l.underlines[1].color, glm::vec4(1, 0, 0, 1));
    EXPECT_GT(l.underlines[0].min.y, l.lines[0].baseline);
    ASSERT_EQ(l.strikethroughs.size(), 1u);
    EXPECT_LT(l.strikethroughs[0].max.y, l.lines[0].baseline);
    EXPECT_GT(l.strikethroughs[0].min.x, l.underlines[1].max.x);
}

TEST_F(TextLayoutTest, AutoSizeShrinksToFit) {
    TextSettings s;
    s.size = 60;
    s.box = {200, 80};
    s.auto_size = true;
    s.min_size = 10;
    const TextLayout l = layout("Un-supervised Children are everywhere today", s);
    EXPECT_LT(l.size, 60);
    EXPECT_GE(l.size, 10);
    EXPECT_LE(l.preferred_size.y, 80.01f);
    // Slightly larger no longer fits.
    s.size = l.size + 1;
    s.auto_size = false;
    EXPECT_GT(layout("Un-supervised Children are everywhere today", s).preferred_size.y, 80);
    // Text that already fits keeps its size; text that never fits stops at the minimum.
    EXPECT_EQ(layout("Hi", {.size = 60, .box = {200, 90}, .auto_size = true}).size, 60);
    s = {.size = 60, .box = {20, 5}, .auto_size = true, .min_size = 10};
    EXPECT_EQ(layout("Never fits in here", s).size, 10);
}

TEST_F(TextLayoutTest, DegenerateInputGivesEmptyLayouts) {
    EXPECT_TRUE(layout("").glyphs.empty());
    EXPECT_EQ(layout("").preferred_size, glm::vec2(0));
    EXPECT_EQ(layout("").rendered_size(), glm::vec2(0));
    EXPECT_TRUE(layout("abc", {.size = 0}).glyphs.empty());
    EXPECT_TRUE(layout("abc", {.size = std::nanf("")}).glyphs.empty());
    const TextLayout spaces = layout("   ");
    EXPECT_TRUE(spaces.glyphs.empty());
    EXPECT_EQ(spaces.rendered_size(), glm::vec2(0));
    EXPECT_EQ(layout("a b", {.box = {std::nanf(""), -4}}).lines.size(), 1u);
    // Control characters are not drawn; an unknown code point draws the missing-glyph box.
    EXPECT_EQ(layout("a\x01\r\tb").glyphs.size(), 2u);
    EXPECT_EQ(layout("\xF0\x9F\x98\x80").lines.size(), 1u);
}

std::vector<unsigned char> FontBytes(const char* file) {
    std::ifstream in(std::string(HW_SOURCE_ASSETS "/Fonts/") + file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(TextFonts, DamagedOrMissingFontsAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* problem;
    };
    std::vector<unsigned char> cut = FontBytes("Lobster-Regular.otf");
    cut.resize(cut.size() / 2);
    const std::vector<Case> cases = {
        {"empty", {}, "is too short to be a font"},
        {"junk", std::vector<unsigned char>(400, 0x41), "has a damaged table directory"},
        {"cut", cut, "has a table running past the end of the file"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(Font::from_bytes(c.bytes, c.name, problem), nullptr) << c.name;
        EXPECT_EQ(problem, c.problem) << c.name;
    }
    std::string problem;
    EXPECT_EQ(Font::load("/nonexistent/x.ttf", problem), nullptr);
    EXPECT_EQ(problem, "is missing");
    EXPECT_EQ(Font::load(HW_SOURCE_ASSETS "/Fonts", problem), nullptr);
    EXPECT_EQ(problem, "is a folder, not a file");
}

// Random bytes written over the outlines of each OpenType font: every copy is either refused
// or loads and draws, never ending the process in one of stb_truetype's assertions.
TEST(TextFonts, FontsWithDamagedOutlinesNeverReachAnAssertion) {
    int refused = 0, loaded = 0;
    for (const char* file : {"Lobster-Regular.otf", "BebasNeue-Bold.otf", "ComicNeue-Bold.otf"}) {
        const std::vector<unsigned char> good = FontBytes(file);
        ASSERT_FALSE(good.empty()) << file;
        std::uint32_t seed = 12345;
        const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
        for (int copy = 0; copy < 40; copy++) {
            std::vector<unsigned char> bad = good;
            const size_t at = next() % (bad.size() - 512);
            for (size_t i = 0; i < 512; i++) bad[at + i] = static_cast<unsigned char>(next() >> 24);
            std::string problem;
            const auto font = Font::from_bytes(bad, file, problem);
            if (!font) {
                EXPECT_FALSE(problem.empty());
                refused++;
                continue;
            }
            loaded++;
            for (char32_t cp = 32; cp < 127; cp++) {
                const int g = font->glyph_index(cp);
                font->advance(g);
                font->ink_box(g);
                font->render_sdf(g, 12.0f, 2, 128, 8.0f);
            }
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);  // damage outside the outlines leaves a usable font
}

// A face is read when first asked for: a library whose Lobster file is damaged says nothing
// until a Lobster glyph is wanted, then says so once, and Open Sans stands in, as for a missing
// file.
TEST(TextFonts, AFaceIsReadWhenFirstAskedForAndADamagedOneFallsBackThen) {
    log::Capture capture;
    const hw::TempDir temp;
    const std::filesystem::path dir = temp.path();
    for (const char* name : {"OpenSans-Regular.ttf", "OpenSans-Bold.ttf"})
        std::filesystem::copy_file(std::filesystem::path(HW_SOURCE_ASSETS "/Fonts") / name,
                                   dir / name);
    hw::TempDir::write(dir / "Lobster-Regular.otf", std::string(4096, 'x'));
    FontLibrary fonts(dir);
    EXPECT_EQ(capture.count("Lobster-Regular.otf"), 0u);
    EXPECT_EQ(fonts.default_family().resolve('A', FontStyle::Regular).font->name(),
              "OpenSans-Regular.ttf");
    EXPECT_EQ(capture.count("Lobster-Regular.otf"), 0u);
    for (int i = 0; i < 3; i++) {
        const ResolvedGlyph g = fonts.family("Lobster").resolve('A', FontStyle::Regular);
        ASSERT_NE(g.font, nullptr);
        EXPECT_EQ(g.font->name(), "OpenSans-Regular.ttf");
        EXPECT_NE(g.glyph, 0);
    }
    EXPECT_EQ(capture.count("Lobster-Regular.otf of Lobster"), 1u);
    EXPECT_TRUE(capture.contains(log::Level::Warning, "its glyphs come from OpenSans"));
}

// The faces are the files as they were when the library opened them: a file removed later (a
// test's copy of the assets cleared away, the game updated while it runs) still draws.
TEST(TextFonts, AFaceOutlivesItsFile) {
    log::Capture capture;
    auto temp = std::make_unique<hw::TempDir>();
    for (const char* name : {"OpenSans-Regular.ttf", "OpenSans-Bold.ttf"})
        std::filesystem::copy_file(std::filesystem::path(HW_SOURCE_ASSETS "/Fonts") / name,
                                   temp->path() / name);
    FontLibrary fonts(temp->path());
    temp.reset();
    const ResolvedGlyph g = fonts.default_family().resolve('A', FontStyle::Bold);
    ASSERT_NE(g.font, nullptr);
    EXPECT_EQ(g.font->name(), "OpenSans-Bold.ttf");
    EXPECT_NE(g.glyph, 0);
    EXPECT_EQ(capture.count("OpenSans-Bold.ttf"), 0u);
}

TEST(TextFonts, MissingOrUnreadableFontsAreLoggedOnceAndFallBack) {
    log::Capture capture;
    // A folder holding only Open Sans Regular, and a folder in place of Lobster: every family
    // draws with Open Sans.
    const hw::TempDir temp;
    const std::filesystem::path dir = temp.path();
    std::filesystem::create_directories(dir / "Lobster-Regular.otf");
    std::filesystem::copy_file(HW_SOURCE_ASSETS "/Fonts/OpenSans-Regular.ttf",
                               dir / "OpenSans-Regular.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    {
        FontLibrary partial(dir);
        EXPECT_EQ(capture.count("Lobster-Regular.otf"), 1u);
        EXPECT_TRUE(capture.contains(log::Level::Warning,
                                     "Lobster-Regular.otf of Lobster is a folder, not a file; "
                                     "its glyphs come from OpenSans"));
        const ResolvedGlyph g = partial.family("Lobster").resolve('A', FontStyle::Bold);
        ASSERT_NE(g.font, nullptr);
        EXPECT_EQ(g.font->name(), "OpenSans-Regular.ttf");
        EXPECT_TRUE(g.synthetic_bold);
        GlyphAtlas atlas;
        EXPECT_EQ(layout_text("Hi", partial.family("Lobster"), {}, atlas).glyphs.size(), 2u);
    }
    // No fonts at all: text still lays out (with room for it) and draws nothing.
    FontLibrary none("/nonexistent");
    GlyphAtlas atlas;
    const TextLayout l = layout_text("Hi there", none.default_family(), {}, atlas);
    EXPECT_TRUE(l.glyphs.empty());
    EXPECT_GT(l.preferred_size.x, 0);
}

}  // namespace
