/*
 * Checks what the log writes and how its file is kept within bounds. The first test reads lines
 * back through a capture and compares escaping and cutting; the second writes real files in a
 * temporary directory and looks at their sizes and contents. Quiet mode and the log file are
 * settings shared by the whole process, so the second test puts both back after each use.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include "engine/platform/temp_dir.h"

namespace {

TEST(Log, ControlBytesAreEscapedAndLongLinesCut) {
    struct Case {
        std::string raw;
        std::string written;
    };
    const std::string esc_binding = "key punch = \x1b[2J\x1b[31mred";
    for (const Case& c : {
             Case{"plain text, épicerie", "plain text, épicerie"},
             Case{std::string("a\0b", 3), "a\\x00b"},
             Case{esc_binding, "key punch = \\x1b[2J\\x1b[31mred"},
             Case{"two\nlines\r\tand\x7f", "two\\nlines\\r\\tand\\x7f"},
         }) {
        // A new capture for each case keeps the line count at exactly one.
        hw::log::Capture log;
        hw::log::info(c.raw);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text, c.written);
    }
    hw::log::Capture log;
    // 10 << 20 is 10,485,760 bytes; the written line keeps the first kMaxLineBytes and states how
    // many were dropped.
    hw::log::warning(std::string(10 << 20, 'x'));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, std::string(hw::log::kMaxLineBytes, 'x') + " [" +
                                       std::to_string((10 << 20) - hw::log::kMaxLineBytes) +
                                       " more bytes cut]");
    // A cut never splits a character.
    EXPECT_EQ(hw::log::sanitize("ab\xC3\xA9", 3), "ab [2 more bytes cut]");
    // Text passed through outside() comes back quoted and has a shorter limit: of 300 bytes 200
    // stay, and the note about the other 100 sits inside the quotes.
    EXPECT_EQ(hw::log::outside(std::string(300, 'k')),
              "\"" + std::string(200, 'k') + " [100 more bytes cut]\"");
}

TEST(Log, TheFileIsRotatedAtItsSizeKeepingOneOldFile) {
    hw::TempDir dir;
    const auto file = dir.path() / "hoardwick.log";
    hw::log::set_quiet(true);
    hw::log::set_file(file);
    // With its number and newline each line takes 1001 to 1004 bytes, about 2.5 million bytes in
    // all.
    const std::string line(999, 'z');
    for (int i = 0; i < 2500; i++) hw::log::info(std::to_string(i) + line);
    hw::log::set_file({});
    hw::log::set_quiet(false);
    const auto old = dir.path() / "hoardwick.log.1";
    ASSERT_TRUE(std::filesystem::exists(old));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "hoardwick.log.2"));
    EXPECT_LE(std::filesystem::file_size(file), hw::log::kMaxFileBytes);
    // The old file may run slightly over the limit; 2000 bytes leaves room for one of these lines.
    EXPECT_LE(std::filesystem::file_size(old), hw::log::kMaxFileBytes + 2000);
    // The newest lines are in the current file, the ones before them in the old one.
    EXPECT_NE(hw::TempDir::read(file).find("2499" + line), std::string::npos);
    EXPECT_NE(hw::TempDir::read(file).rfind("0" + line, 0), 0u);
    EXPECT_NE(hw::TempDir::read(old).rfind("0" + line, 0), 0u);  // the oldest are gone

    // A full file from an earlier run is set aside when the log opens.
    hw::TempDir::write(file, std::string(hw::log::kMaxFileBytes, 'o'));
    hw::log::set_quiet(true);
    hw::log::set_file(file);
    hw::log::info("fresh");
    hw::log::set_file({});
    hw::log::set_quiet(false);
    EXPECT_EQ(hw::TempDir::read(file), "fresh\n");
    // The old file now holds exactly the full file written above, so the earlier old file was
    // replaced.
    EXPECT_EQ(std::filesystem::file_size(old), hw::log::kMaxFileBytes);
}

}  // namespace
