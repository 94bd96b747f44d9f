/*
 * Feeds clip text to the parser and checks both the clip that comes back and the messages logged
 * on the way. The parser does not fail as a whole: a bad line is logged with its source name and
 * line number, then skipped, and the good lines around it still count. For that reason most tests
 * hold a log capture open during the parse and check the messages as well as the tracks, keys and
 * events that remain.
 */
#include "engine/anim/clip_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"

using namespace hw;

namespace {

// Uses each statement in its variants: quoted and bare names, comments on their own line and after
// a key, interpolation on the track and on the key, and events written out of time order.
const char* kGood = R"(# a comment line
clip intro-gui-anm
length 2.5
wrap loop
track "" tally_points_t
key 0 0
key 2 1 smooth   # trailing comment
track "tp location 0/hat" position.y step
key 0 -300
key 0.4 0 linear
track panel active
key 0 false
key 1 true
event 1.5 SfxCoins
event 0.5 PianoNote "C 4" 0.25
event 0.5 Say "quote \" and \\ backslash"
event 2.5 Last 3 word
)";

}  // namespace

TEST(ClipParser, ReadsEveryStatement) {
    log::Capture capture;
    AnimationClip clip = parse_clip(kGood, "test.clip");
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
    EXPECT_EQ(clip.name, "intro-gui-anm");
    EXPECT_FLOAT_EQ(clip.length, 2.5f);
    EXPECT_EQ(clip.wrap, WrapMode::Loop);
    ASSERT_EQ(clip.tracks.size(), 3u);

    const AnimTrack* tally = clip.find_track("", "tally_points_t");
    ASSERT_NE(tally, nullptr);
    // ASSERT rather than EXPECT, since the next lines index into keys and must not run if the
    // count is wrong.
    ASSERT_EQ(tally->keys.size(), 2u);
    EXPECT_EQ(tally->keys[0].interpolation, Interpolation::Linear);
    EXPECT_EQ(tally->keys[1].interpolation, Interpolation::Smooth);

    const AnimTrack* hat = clip.find_track("tp location 0/hat", "position.y");
    ASSERT_NE(hat, nullptr);
    EXPECT_FLOAT_EQ(hat->keys[0].value, -300.0f);
    EXPECT_EQ(hat->keys[0].interpolation, Interpolation::Step) << "the track's interpolation";
    EXPECT_EQ(hat->keys[1].interpolation, Interpolation::Linear) << "the key's own wins";

    const AnimTrack* active = clip.find_track("panel", "active");
    ASSERT_NE(active, nullptr);
    // Tracks hold plain numbers, so false is stored as 0 and true as 1.
    EXPECT_EQ(active->keys[0].value, 0.0f);
    EXPECT_EQ(active->keys[1].value, 1.0f);

    // Sorted by time; equal times keep file order.
    ASSERT_EQ(clip.events.size(), 4u);
    // In the file the times run 1.5, 0.5, 0.5, 2.5. Sorted, the two at 0.5 come first with
    // PianoNote still ahead of Say, then SfxCoins, then Last.
    EXPECT_EQ(clip.events[0].name, "PianoNote");
    EXPECT_EQ(clip.events[0].text, "C 4");
    EXPECT_FLOAT_EQ(clip.events[0].number, 0.25f);
    EXPECT_EQ(clip.events[1].name, "Say");
    EXPECT_EQ(clip.events[1].text, "quote \" and \\ backslash");
    EXPECT_EQ(clip.events[2].name, "SfxCoins");
    EXPECT_EQ(clip.events[3].name, "Last");
    // Here the number is written before the text, while PianoNote has them the other way round;
    // the parser tells them apart by kind and not by place. Text without spaces needs no quotes.
    EXPECT_EQ(clip.events[3].text, "word");
    EXPECT_FLOAT_EQ(clip.events[3].number, 3.0f);
}

TEST(ClipParser, LengthDefaultsToTheLastKeyOrEvent) {
    AnimationClip clip = parse_clip("track \"\" alpha\nkey 0 0\nkey 1.5 1\nevent 0.75 Mid\n", "t");
    // The latest of 0, 1.5 and the event at 0.75 is the key at 1.5.
    EXPECT_FLOAT_EQ(clip.length, 1.5f);
    EXPECT_EQ(clip.wrap, WrapMode::Once);
    // The event at 3 is on the first line and the key at 1 on the last, so the length must come
    // from the largest time and not from the last line read.
    clip = parse_clip("event 3 Late\ntrack \"\" alpha\nkey 1 1\n", "t");
    EXPECT_FLOAT_EQ(clip.length, 3.0f);
}

TEST(ClipParser, WindowsLineEndsAndByteOrderMark) {
    log::Capture capture;
    // The literal is split after the byte order mark on purpose. A hex escape takes in every hex
    // digit that follows, so "\xBF" joined to "clip" would swallow the "c".
    AnimationClip clip = parse_clip(
        "\xEF\xBB\xBF"
        "clip a\r\nlength 1\r\ntrack \"\" alpha\r\nkey 0 0.5\r\n",
        "t");
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(clip.name, "a");
    ASSERT_EQ(clip.tracks.size(), 1u);
    // A carriage return left on the line would end up in this last value.
    EXPECT_FLOAT_EQ(clip.tracks[0].keys[0].value, 0.5f);
}

// One case: the line to insert and the message expected after the "file:line: " prefix.
struct BadLine {
    const char* line;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BadLine. Without it, failures would show the struct as raw bytes.
void PrintTo(const BadLine& bad, std::ostream* os) {
    *os << bad.line;
}

class ClipParserBadLine : public ::testing::TestWithParam<BadLine> {};

// Each bad line sits at line 3 between good ones; it is logged and skipped, the rest is kept.
TEST_P(ClipParserBadLine, IsLoggedWithItsLineAndSkipped) {
    const BadLine& bad = GetParam();
    std::string text =
        std::string("length 2\ntrack \"\" alpha\n") + bad.line + "\nkey 1 0.5\nevent 1 Good\n";
    log::Capture capture;
    AnimationClip clip = parse_clip(text, "Animations/bad.clip");
    EXPECT_TRUE(
        capture.contains(log::Level::Warning, std::string("Animations/bad.clip:3: ") + bad.message))
        << bad.line << " gave: " << (capture.lines().empty() ? "" : capture.lines()[0].text);
    // Exactly one message, so a bad line must not cause further complaints about the good lines
    // after it.
    EXPECT_EQ(capture.lines().size(), 1u) << bad.line;
    // Also covers the "length 3" case: the first length given stays in force.
    EXPECT_FLOAT_EQ(clip.length, 2.0f);
    ASSERT_EQ(clip.tracks.size(), 1u);
    // This key comes after the bad line, so finding it shows that the track was still open for
    // keys.
    EXPECT_FLOAT_EQ(clip.tracks[0].keys.back().value, 0.5f);
    ASSERT_FALSE(clip.events.empty());
    EXPECT_EQ(clip.events.back().name, "Good");
}

// Quotes and backslashes are escaped once for C++: "a\\n" reaches the parser as a backslash and an
// n, not as a line break. The number cases cover a decimal comma, a negative time, nan and a value
// too large to hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipParserBadLine,
    ::testing::Values(BadLine{"key zero 1", "key time \"zero\" is not a number"},
                      BadLine{"key 0,5 1", "key time \"0,5\" is not a number"},
                      BadLine{"key -1 1", "key time \"-1\" is not a number >= 0"},
                      BadLine{"key 0 nan", "key value \"nan\" is not a number"},
                      BadLine{"key 0 1e999", "key value \"1e999\" is not a number"},
                      BadLine{"key 0 1 bouncy", "unknown interpolation \"bouncy\""},
                      BadLine{"key 0", "key needs more values"},
                      BadLine{"key 0 1 step extra", "key has too many values"},
                      BadLine{"length 3", "the length is already given"},
                      BadLine{"wrap pingpong", "wrap mode \"pingpong\" is not once or loop"},
                      BadLine{"event x Foo", "event time \"x\" is not a number"},
                      BadLine{"event 1 Foo 1 2", "event has two number arguments"},
                      BadLine{"event 1 Foo a \"b\"", "event has two text arguments"},
                      BadLine{"event 1 \"\"", "empty event name"},
                      BadLine{"event 1 \"open", "quoted text is not closed"},
                      BadLine{"event 1 \"a\\n\"", "unknown escape"},
                      BadLine{"event 1 a\"b\"", "quote inside a word"},
                      BadLine{"event 1 \"a\"b", "quoted text runs into other text"},
                      BadLine{"tween 1 2", "unknown statement \"tween\""},
                      BadLine{"\"key\" 1 2", "a line starts with a keyword"}));

TEST(ClipParser, BadTracksDropTheirKeysQuietly) {
    const char* text = R"(track "" position.w
key 0 1
key 1 2
track "/abs" alpha
key 0 1
track "a//b" alpha
track "" alpha
key 1 1
key 0.5 2
track "" alpha
key 2 3
track "" empty_one
key 0 1
)";
    log::Capture capture;
    AnimationClip clip = parse_clip(text, "t");
    EXPECT_TRUE(capture.contains("t:1: unknown property \"position.w\""));
    EXPECT_TRUE(capture.contains("t:4: malformed object path \"/abs\""));
    EXPECT_TRUE(capture.contains("t:6: malformed object path \"a//b\""));
    EXPECT_TRUE(capture.contains("t:9: key at 0.5 s comes before the previous key"));
    EXPECT_TRUE(capture.contains("t:10: second track for \"\" alpha"));
    EXPECT_EQ(capture.lines().size(), 5u) << "keys of rejected tracks are not logged one by one";
    ASSERT_EQ(clip.tracks.size(), 2u);
    EXPECT_EQ(clip.tracks[0].property, "alpha");
    // Only "key 1 1" is left: the key at 0.5 goes back in time, and "key 2 3" belongs to the
    // refused second track.
    EXPECT_EQ(clip.tracks[0].keys.size(), 1u);
    EXPECT_EQ(clip.tracks[1].property, "empty_one");
}

TEST(ClipParser, StructuralProblemsAreLogged) {
    log::Capture capture;
    AnimationClip clip = parse_clip("key 0 1\nlength 1\ntrack \"\" alpha\nevent 2 TooLate\n", "t");
    EXPECT_TRUE(capture.contains("t:1: key before any track"));
    // This message has no line number, unlike the one above: a track is known to lack keys only
    // once later lines have been read.
    EXPECT_TRUE(capture.contains("t: track \"\" alpha has no keys; dropped"));
    EXPECT_TRUE(capture.contains("event TooLate at 2 s is after the clip's end (1 s)"));
    EXPECT_TRUE(clip.tracks.empty());
    // An event past the end is reported but kept, whereas the track without keys is removed.
    EXPECT_EQ(clip.events.size(), 1u);
}

TEST(ClipParser, NumbersIgnoreTheLocale) {
    EXPECT_EQ(parse_clip_number("0.25"), 0.25f);
    EXPECT_EQ(parse_clip_number("-3e2"), -300.0f);
    // The result tests false unless the whole text is one finite number: "1.5s" has a tail and
    // "inf" is not finite.
    EXPECT_FALSE(parse_clip_number(""));
    EXPECT_FALSE(parse_clip_number("1.5s"));
    EXPECT_FALSE(parse_clip_number("inf"));
}
