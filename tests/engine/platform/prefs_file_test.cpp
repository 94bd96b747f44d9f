/*
 * Runs encode_prefs and parse_prefs against each other: what is written must read back equal, and
 * damaged text must give an error while the entries that can still be read are kept. The early
 * tests send maps through both functions, the later ones spoil encoded text or write entry lines
 * by hand. The text has a header line, one line per entry (type letter, key, value) and an end
 * line carrying a count and a checksum.
 */
#include "engine/platform/prefs_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/platform/random.h"

namespace hw {
namespace {

// Random keys and values over every byte value, so escaping is tried on all of them.
std::string random_bytes(RandomSource& rng, int max_len) {
    // Range leaves out its upper bound, so the + 1 lets max_len itself be drawn. A max_len of 10
    // gives 0 to 10 bytes, so empty keys and values turn up too.
    std::string s(static_cast<size_t>(rng.Range(0, max_len + 1)), '\0');
    for (char& c : s) c = static_cast<char>(rng.Range(0, 256));
    return s;
}

TEST(PrefsFile, RandomStoresRoundTripByteForByte) {
    RandomSource rng(2024);
    for (int round = 0; round < 200; ++round) {
        PrefMap prefs;
        const int n = rng.Range(0, 12);
        // Two equal keys leave one entry, so the map may hold fewer than n; the line count below
        // therefore uses prefs.size().
        for (int i = 0; i < n; ++i) {
            std::string key = random_bytes(rng, 10);
            switch (rng.Range(0, 3)) {
                case 0:
                    prefs[key] =
                        rng.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
                    break;
                case 1:
                    // The product stays finite. A NaN here would break the map comparison below,
                    // as it is unequal even to itself.
                    prefs[key] = rng.Range(-1e30f, 1e30f) * rng.Value();
                    break;
                default:
                    prefs[key] = random_bytes(rng, 40);
            }
        }
        // A newline left raw inside a key or value would raise the line count checked below.
        const std::string text = encode_prefs(prefs);
        PrefsParse parsed = parse_prefs(text);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_EQ(parsed.prefs, prefs);
        // One line per entry plus the header and the end line.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(prefs.size()) + 2);
    }
}

TEST(PrefsFile, FloatsUseShortestRoundTripText) {
    // The hard cases: 1e-45f rounds to the smallest subnormal float, and max and infinity sit at
    // the other end.
    PrefMap prefs{{"a", 0.1f},
                  {"b", -0.0f},
                  {"c", 1e-45f},
                  {"d", std::numeric_limits<float>::max()},
                  {"e", std::numeric_limits<float>::infinity()},
                  {"f", 3.0f}};
    const std::string text = encode_prefs(prefs);
    // The newlines on both sides pin the whole line, so a longer text such as 0.10000000149 would
    // not match.
    EXPECT_NE(text.find("\nf a 0.1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nf f 3\n"), std::string::npos) << text;
    PrefsParse parsed = parse_prefs(text);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.prefs, prefs);
    // -0.0f equals 0.0f, so the map comparison cannot notice a lost sign.
    EXPECT_TRUE(std::signbit(std::get<float>(parsed.prefs["b"])));

    PrefsParse nan = parse_prefs(encode_prefs({{"n", std::numeric_limits<float>::quiet_NaN()}}));
    ASSERT_TRUE(nan.ok()) << nan.error;
    EXPECT_TRUE(std::isnan(std::get<float>(nan.prefs["n"])));
}

TEST(PrefsFile, KeysWithBlanksAndBreaksStayOnOneLine) {
    const std::string text = encode_prefs({{"a b\nc", std::string("x y\n\\z")}});
    // Cuts out the entry line with its newline. The blank in the key becomes \s because a bare
    // blank ends the key; blanks in the value stay, as the value runs to the end of the line.
    EXPECT_EQ(text.substr(text.find('\n') + 1, text.find("\nend") - text.find('\n')),
              "s a\\sb\\nc x y\\n\\\\z\n");
}

struct DamageCase {
    const char* name;
    std::string text;
    const char* error_fragment;
};

TEST(PrefsFile, DamagedTextsAreReportedWithTheReadableEntries) {
    const std::string good = encode_prefs({{"level", 3}, {"name", std::string("Ann")}});
    const size_t footer = good.find("end ");
    std::string flipped = good;
    // "Ann" becomes "Bnn": same length and still a valid entry, so only the checksum can tell.
    flipped[good.find("Ann")] = 'B';
    // Dropping the last 5 characters cuts into the end line itself. "fewer entries" removes the
    // name line but keeps the end line written for two entries.
    const std::vector<DamageCase> cases = {
        {"empty", "", "empty file"},
        {"cut in the end line", good.substr(0, good.size() - 5), "cut short"},
        {"end line lost", good.substr(0, footer), "no end line"},
        {"a changed byte", flipped, "checksum"},
        {"unknown header", "hoardwick-prefs 9" + good.substr(good.find('\n')), "header"},
        {"text after the end", good + "i x 1\n", "after the end"},
        {"fewer entries", good.substr(0, good.find("s name")) + good.substr(footer), "count"},
    };
    for (const DamageCase& c : cases) {
        PrefsParse parsed = parse_prefs(c.text);
        EXPECT_FALSE(parsed.ok()) << c.name;
        EXPECT_NE(parsed.error.find(c.error_fragment), std::string::npos)
            << c.name << ": " << parsed.error;
    }
    // A changed byte still leaves every line readable for the report of what was dropped.
    EXPECT_EQ(parse_prefs(flipped).prefs.size(), 2u);
}

TEST(PrefsFile, BadEntryLinesAreReported) {
    // Among these, 99999999999 does not fit an int, "i a " has a blank but no digits after it, and
    // "s novalue" has no blank to end the key.
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"i a 12x", "bad int"},
        {"i a 99999999999", "bad int"},
        {"i a ", "bad int"},
        {"f a 1,5", "bad float"},
        {"s a tail\\", "bad escape"},
        {"s a \\q", "bad escape"},
        {"s a \\x4", "bad escape"},
        {"s a \\xzz", "bad escape"},
        {"s a\\q v", "bad escape in key"},
        {"b a 1", "unknown type"},
        {"s", "not an entry"},
        {"s novalue", "no value"},
    };
    for (const auto& [line, fragment] : cases) {
        PrefsParse parsed = parse_prefs("hoardwick-prefs 1\n" + line + "\nend 1 0\n");
        EXPECT_NE(parsed.error.find(fragment), std::string::npos) << line << ": " << parsed.error;
        EXPECT_NE(parsed.error.find("line 2"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace hw
