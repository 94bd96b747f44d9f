/*
 * Checks that text is split into lines the same way whatever line ending or byte order mark it
 * carries. One table drives the reader directly and compares each line, its number and its byte
 * offset. A second test goes through the recipe parser, so the line numbers in its error messages
 * are covered as well.
 */
#include "engine/core/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/sound_recipe.h"

namespace hw {
namespace {

TEST(LineReader, SplitsLinesOfEveryEndingWithTheirNumbersAndPlaces) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
        std::vector<size_t> offsets;
        // Whether a newline closed the last line: true for "a\nb\n", false for "a".
        bool last_ended;
    };
    const Case cases[] = {
        {"empty", "", {}, {}, false},
        {"one line", "a", {"a"}, {0}, false},
        {"final newline", "a\nb\n", {"a", "b"}, {0, 2}, true},
        {"blank lines kept", "\n\na\n", {"", "", "a"}, {0, 1, 2}, true},
        {"windows endings", "a\r\nb\r\n", {"a", "b"}, {0, 3}, true},
        {"mixed endings", "a\r\nb\nc", {"a", "b", "c"}, {0, 3, 5}, false},
        {"only one carriage return goes", "a\r\r\n", {"a\r"}, {0}, true},
        {"byte order mark", "\xEF\xBB\xBFkey=1\nnext", {"key=1", "next"}, {3, 9}, false},
        {"a mark later is text", "a\n\xEF\xBB\xBF", {"a", "\xEF\xBB\xBF"}, {0, 2}, false},
    };
    for (const Case& c : cases) {
        LineReader reader(c.text);
        std::vector<std::string> lines;
        std::vector<size_t> offsets;
        // Number and offset describe the line just returned, so they are read after each call.
        // Offsets count bytes of the original text: in "a\r\nb\nc" the lines start at 0, 3 and 5,
        // and a leading three-byte mark puts the first line at 3.
        while (auto line = reader.next()) {
            lines.emplace_back(*line);
            offsets.push_back(reader.offset());
            EXPECT_EQ(reader.number(), static_cast<int>(lines.size())) << c.name;
        }
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(offsets, c.offsets) << c.name;
        if (!lines.empty()) {
            EXPECT_EQ(reader.ended(), c.last_ended) << c.name;
        }
        // Asking again after the end must still yield nothing.
        EXPECT_FALSE(reader.next()) << c.name;
    }
}

// A recipe saved on Windows with a byte order mark reads as the same recipe, and its faults
// are reported at the lines a text editor shows.
TEST(LineReader, TextFormatsReadWindowsFilesAlike) {
    std::vector<std::string> unix_errors, windows_errors;
    const auto unix_recipe =
        synth::parse_recipe("layer sine\n freq 330\n\n lenght 2\n", unix_errors);
    const auto windows_recipe = synth::parse_recipe(
        "\xEF\xBB\xBFlayer sine\r\n freq 330\r\n\r\n lenght 2\r\n", windows_errors);
    ASSERT_EQ(windows_recipe.layers.size(), 1u);
    EXPECT_EQ(windows_recipe.layers[0].freq, 330.0);
    EXPECT_EQ(unix_recipe.layers[0].freq, 330.0);
    EXPECT_EQ(windows_errors, unix_errors);
    EXPECT_EQ(windows_errors, std::vector<std::string>{"line 4: unknown setting lenght"});
}

}  // namespace
}  // namespace hw
