/*
 * Checks how an age table is read from lines of text, how an age is looked up in it, and how a
 * location reply in JSON is read. Small literal texts go through AgeInfo::Parse and the resulting
 * table goes to the lookup functions. The shipped resource takes the same path, with its entries
 * counted a second time straight from the text. The location reply is tested apart from the
 * tables.
 */
#include "game/consent/age_info.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "game/consent/simple_location_response.h"

namespace {

TEST(AgeInfo, ParsesLinesOfKeyAndAge) {
    struct Case {
        const char* name;
        const char* text;
        AgeInfo::Table table;
    };
    // A lone CR ends a line just as LF does, so the mixed text gives four entries. 0, 100 and -3
    // fall outside the accepted ages and leave no entry, while +15 reads as 15. A rejected line
    // does not erase what came before: A=14 followed by A=oops keeps 14.
    const Case cases[] = {
        {"plain", "US-ALL=13\nUS-CA = 16\n", {{"US-ALL", 13}, {"US-CA", 16}}},
        {"CR, LF and CRLF mixed",
         "A-ALL=14\rB-ALL=15\r\nC-ALL=16\n\n\r\rD-ALL=17",
         {{"A-ALL", 14}, {"B-ALL", 15}, {"C-ALL", 16}, {"D-ALL", 17}}},
        {"comments", "# US-ALL=99\n#X=1\nUS-ALL=13\n", {{"US-ALL", 13}}},
        {"blanks trimmed", "  FR-ALL \t=\t 15  \n", {{"FR-ALL", 15}}},
        {"a later key wins", "DE-ALL=13\nDE-ALL=16\n", {{"DE-ALL", 16}}},
        {"two '=' ignored", "A=B=14\nC-ALL=15\n", {{"C-ALL", 15}}},
        {"no '=' ignored", "just words\n", {}},
        {"values that are not ages ignored",
         "A=x\nB=14.5\nC=\nD=0\nE=100\nF=-3\nG=1e3\nH=+15\n",
         {{"H", 15}}},
        {"a bad later line keeps the earlier", "A=14\nA=oops\n", {{"A", 14}}},
        {"comment only in the first column", " # x = 15\n", {{"# x", 15}}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(AgeInfo::Parse(c.text), c.table) << c.name;
}

TEST(AgeInfo, LooksUpRegionThenCountryThenDefault) {
    const AgeInfo::Table table = AgeInfo::Parse("US-CA=16\nUS-ALL=14\nFR-ALL=15\n");
    struct Case {
        const char* country;
        const char* region;
        int age;
    };
    // US with TX has no entry of its own and falls back to US-ALL, 14. QQ with CA must not pick up
    // US-CA, so it gets the default, 13.
    const Case cases[] = {{"US", "CA", 16},  {"US", "TX", 14}, {"US", "", 14},
                          {"FR", "IDF", 15}, {"QQ", "CA", 13}, {"", "", 13}};
    for (const Case& c : cases)
        EXPECT_EQ(AgeInfo::CountrySpecificAge(table, c.country, c.region), c.age)
            << c.country << "-" << c.region;
    EXPECT_EQ(AgeInfo::MaximumAge(table), 16);
    EXPECT_EQ(AgeInfo::MaximumAge({}), 13);
    // The default takes part in the maximum: a table whose only age is 10 still gives 13.
    EXPECT_EQ(AgeInfo::MaximumAge(AgeInfo::Parse("A-ALL=10\n")), 13);
}

// The shipped table: every line read, every entry with its source named in the comment above.
TEST(AgeInfo, TheShippedTableCoversTheWorldWithSources) {
    const std::optional<std::string> text = hw::Resources::Load("age_info");
    ASSERT_TRUE(text.has_value());
    // The capture has to start before Parse, or a message logged while parsing would be missed.
    hw::log::Capture logs;
    const AgeInfo::Table table = AgeInfo::Parse(*text);
    EXPECT_FALSE(logs.contains("age_info"));
    std::istringstream lines(*text);
    std::string line, previous;
    // Stricter than the parser, which trims blanks: here exactly one space must stand on each side
    // of the '='.
    const std::regex entry("[A-Z]{2}-(ALL|[A-Z0-9]{1,8}) = [0-9]+");
    int entries = 0, countries = 0;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] != '#') {
            EXPECT_TRUE(std::regex_match(line, entry)) << line;
            // rfind with position 0 is a prefix test. Only the line directly above counts, so a
            // blank line in between fails.
            EXPECT_EQ(previous.rfind("# ", 0), 0u) << "no source above " << line;
            entries++;
            countries += line.find("-ALL") != std::string::npos;
        }
        previous = line;
    }
    // A repeated key or a line dropped by the parser would make the table smaller than the count
    // of lines.
    EXPECT_EQ(static_cast<int>(table.size()), entries);
    EXPECT_GE(countries, 249);
    for (const char* key : {"US-ALL", "GB-ALL", "DE-ALL", "FR-ALL", "IN-ALL", "CN-ALL", "BR-ALL",
                            "CA-QC", "US-CA", "XK-ALL"})
        EXPECT_TRUE(table.contains(key)) << key;
    EXPECT_EQ(table.at("DE-ALL"), 16);
    EXPECT_EQ(table.at("US-CA"), 16);
    EXPECT_EQ(table.at("US-ALL"), 13);
}

TEST(SimpleLocationResponse, ReadsOnlyAnObjectsStrings) {
    struct Case {
        const char* body;
        bool parsed;
        const char* status;
        const char* country;
        const char* region;
    };
    // A field of the wrong type is left empty without failing the reply, but a root that is not an
    // object, or a cut-off text, gives no result at all.
    const Case cases[] = {
        {R"({"status":"success","countryCode":"US","region":"CA"})", true, "success", "US", "CA"},
        {R"({"status":"fail","message":"private range"})", true, "fail", "", ""},
        {R"({"status":"success","countryCode":7,"region":["x"]})", true, "success", "", ""},
        {R"(["status","success"])", false, "", "", ""},
        {R"("success")", false, "", "", ""},
        {R"({"status":"success","countryCode":"U)", false, "", "", ""},
        {"", false, "", "", ""},
        {"\xff\xfe{}", false, "", "", ""},
    };
    for (const Case& c : cases) {
        const auto r = SimpleLocationResponse::Parse(c.body);
        ASSERT_EQ(r.has_value(), c.parsed) << c.body;
        if (!r) continue;
        EXPECT_EQ(r->status, c.status);
        EXPECT_EQ(r->countryCode, c.country);
        EXPECT_EQ(r->region, c.region);
    }
    EXPECT_TRUE(SimpleLocationResponse::IsCountryCode("US"));
    EXPECT_FALSE(SimpleLocationResponse::IsCountryCode("us"));
    EXPECT_FALSE(SimpleLocationResponse::IsCountryCode("USA"));
    EXPECT_TRUE(SimpleLocationResponse::IsRegionCode(""));
    EXPECT_TRUE(SimpleLocationResponse::IsRegionCode("ENG"));
    EXPECT_FALSE(SimpleLocationResponse::IsRegionCode("A B"));
    EXPECT_FALSE(SimpleLocationResponse::IsRegionCode("ABCDEFGHI"));
}

}  // namespace
