// The interface sprites are SVG rasterised by SDL_image; these checks load them the same way.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The directory comes from a macro set at build time, so the checks read the source assets
// whatever the working directory is.
const fs::path kSprites = fs::path(HW_SOURCE_ASSETS) / "Sprites";

// Lets unique_ptr release surfaces through SDL, so an assertion that leaves a test early doesn't
// leak them. unique_ptr doesn't call it for null.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Loads an SVG at its natural size as RGBA bytes in memory order.
Surface LoadRgba(const fs::path& file) {
    Surface loaded(IMG_Load(file.c_str()));
    if (!loaded) return nullptr;
    // The conversion makes a new surface and the loaded one is freed on return. RGBA32 fixes the
    // byte order on any machine, so byte 3 is alpha throughout. A failed load or conversion gives
    // null, which callers must check.
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

const Uint8* Pixel(const SDL_Surface* s, int x, int y) {
    // Rows are pitch bytes apart, which can be more than w * 4. There is no bounds check, so x and
    // y must lie inside the surface.
    return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
}

int OpaquePixels(const SDL_Surface* s, const SDL_Rect& r) {
    int n = 0;
    // Counts pixels with alpha above zero, so faint edge pixels count too. The rectangle must lie
    // within the surface.
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) n += Pixel(s, x, y)[3] > 0;
    return n;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    // Splits at any run of whitespace, including a carriage return at the end of a line.
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool ToInt(const std::string& s, int& v) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole word has to be a number: "12px" and an empty word fail. "-3" parses, and it is
    // left to the caller to reject it by range.
    return ec == std::errc() && end == s.data() + s.size();
}

// Data lines of a text asset: blank lines and '#' comment lines skipped.
std::vector<std::string> DataLines(const fs::path& file) {
    // A file that can't be opened gives an empty list rather than an error; the callers notice
    // because the names they expect are absent.
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        auto first = line.find_first_not_of(" \t\r");
        // Only a '#' as the first visible character makes a comment, so a colour value later in
        // the line is kept.
        if (first == std::string::npos || line[first] == '#') continue;
        out.push_back(line);
    }
    return out;
}

enum class Kind { Sprite, Floor };

// One row of the size table; kind defaults to Sprite, so just the floors have to name theirs.
struct Expected {
    const char* file;
    int w, h;
    Kind kind = Kind::Sprite;
};

// Natural sizes the interface lays out against; floors are opaque grey-scale masks for tinting.
const Expected kExpected[] = {
    {"icon_collect.svg", 128, 128},
    {"icon_punch.svg", 128, 128},
    {"icon_ram.svg", 128, 128},
    {"icon_throw.svg", 128, 128},
    {"button_released.svg", 192, 192},
    {"button_pressed.svg", 192, 192},
    {"stick_base.svg", 256, 256},
    {"stick_knob.svg", 128, 128},
    {"icon_roll.svg", 128, 128},
    {"icon_roll_gold.svg", 128, 128},
    {"emoji_sheet.svg", 384, 128},
    {"emoji_sheet_2.svg", 256, 128},
    {"spinner.svg", 128, 128},
    {"spinner_turns.svg", 1024, 128},
    {"lock.svg", 128, 128},
    {"check.svg", 128, 128},
    {"star_empty.svg", 128, 128},
    {"star_full.svg", 128, 128},
    {"cart_full_sign.svg", 512, 192},
    {"tally_pillar.svg", 96, 384},
    {"panel.svg", 128, 128},
    {"button_wide.svg", 256, 96},
    {"floor_checker.svg", 256, 256, Kind::Floor},
    {"floor_squares.svg", 256, 256, Kind::Floor},
    {"floor_diagonal.svg", 256, 256, Kind::Floor},
    {"floor_terrazzo.svg", 256, 256, Kind::Floor},
};

// Sprite names the rich text asks each sheet for.
const std::map<std::string, std::set<std::string>> kSheetNames = {
    {"emoji_sheet", {"emoji_sheet_0", "emoji_sheet_1", "emoji_sheet_2"}},
    {"emoji_sheet_2", {"emoji_sheet_0", "emoji_sheet_1"}},
    {"spinner_turns",
     {"turn_0", "turn_1", "turn_2", "turn_3", "turn_4", "turn_5", "turn_6", "turn_7"}},
};

}  // namespace

TEST(Sprites, EverySvgRasterisesAndEverySheetFits) {
    std::map<std::string, const Expected*> expected;
    for (const Expected& e : kExpected) expected[e.file] = &e;

    std::set<std::string> seen, sheets;
    for (const auto& entry : fs::directory_iterator(kSprites)) {
        const fs::path& file = entry.path();
        const std::string name = file.filename().string();
        // Sheet descriptions are gathered by stem here and checked after the loop, when each is
        // paired with the SVG of the same stem.
        if (file.extension() == ".sheet") sheets.insert(file.stem().string());
        if (file.extension() != ".svg") continue;
        SCOPED_TRACE(name);
        seen.insert(name);

        Surface s = LoadRgba(file);
        // A failed assertion leaves the whole test, so later files go unchecked until this one
        // loads.
        ASSERT_TRUE(s) << IMG_GetError();
        ASSERT_GT(s->w, 0);
        ASSERT_GT(s->h, 0);
        const SDL_Rect all{0, 0, s->w, s->h};
        const int opaque = OpaquePixels(s.get(), all);
        EXPECT_GT(opaque, 0) << "fully transparent";

        auto it = expected.find(name);
        // An SVG missing from the table still has to load and show something, but its size is
        // free.
        if (it == expected.end()) continue;
        EXPECT_EQ(s->w, it->second->w);
        EXPECT_EQ(s->h, it->second->h);
        if (it->second->kind != Kind::Floor) continue;
        EXPECT_EQ(opaque, s->w * s->h) << "a floor has no holes";
        int coloured = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                const Uint8* p = Pixel(s.get(), x, y);
                // A pixel is grey when red, green and blue are equal; each one that isn't adds 1.
                coloured += p[0] != p[1] || p[1] != p[2];
            }
        EXPECT_EQ(coloured, 0) << "a floor is grey-scale so the store colours can tint it";
    }
    // The loop above sees just the files that exist, so a listed sprite that was deleted or
    // renamed is caught here.
    for (const Expected& e : kExpected) EXPECT_TRUE(seen.count(e.file)) << e.file << " is missing";

    EXPECT_EQ(sheets.size(), kSheetNames.size());
    for (const std::string& sheet : sheets) {
        SCOPED_TRACE(sheet + ".sheet");
        Surface s = LoadRgba(kSprites / (sheet + ".svg"));
        ASSERT_TRUE(s) << "no rasterisable " << sheet << ".svg next to the description";
        std::set<std::string> names;
        for (const std::string& line : DataLines(kSprites / (sheet + ".sheet"))) {
            SCOPED_TRACE(line);
            std::vector<std::string> w = Words(line);
            SDL_Rect r{};
            ASSERT_EQ(w.size(), 5u) << "expected: name x y w h";
            ASSERT_TRUE(ToInt(w[1], r.x) && ToInt(w[2], r.y) && ToInt(w[3], r.w) &&
                        ToInt(w[4], r.h));
            EXPECT_TRUE(names.insert(w[0]).second) << "duplicate sprite name";
            // Must come before the pixel count, which would read outside the surface otherwise. On
            // a sheet 384 wide, x = 256 with w = 128 ends exactly at 384 and fits; x = 257 does
            // not.
            ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= s->w &&
                        r.y + r.h <= s->h)
                << "outside the " << s->w << "x" << s->h << " sheet";
            EXPECT_GT(OpaquePixels(s.get(), r), 0) << "empty sprite";
        }
        auto want = kSheetNames.find(sheet);
        // Stops before the iterator is used, as a sheet that isn't in the table has no names to
        // compare with.
        ASSERT_NE(want, kSheetNames.end()) << "unexpected sheet";
        // Compares whole sets, so an extra sprite fails just like a missing one.
        EXPECT_EQ(names, want->second);
    }
}

TEST(Sprites, DifficultyColourTable) {
    // The lines of the file must come in this order, as the names are collected in a vector and
    // compared by position.
    const std::vector<std::string> order = {"easy", "normal", "hard", "very_hard",
                                            "extremely_hard"};
    std::vector<std::string> names;
    std::set<std::string> colours;
    for (const std::string& line : DataLines(kSprites / "difficulty_colors.txt")) {
        SCOPED_TRACE(line);
        std::vector<std::string> w = Words(line);
        ASSERT_EQ(w.size(), 2u);
        // One '#' and six digits. The length is checked first, so reading the character at index 0
        // is valid.
        ASSERT_EQ(w[1].size(), 7u);
        EXPECT_EQ(w[1][0], '#');
        EXPECT_EQ(w[1].find_first_not_of("0123456789ABCDEF", 1), std::string::npos)
            << "#RRGGBB, upper case";
        names.push_back(w[0]);
        colours.insert(w[1]);
    }
    EXPECT_EQ(names, order);
    // The set drops repeats: if two of the five difficulties shared a colour, it would hold 4.
    EXPECT_EQ(colours.size(), order.size()) << "each difficulty has its own colour";
}
