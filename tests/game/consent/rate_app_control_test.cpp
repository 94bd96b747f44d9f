/*
 * Checks the two rating windows of a level: when the next-level button offers them, and what their
 * own buttons do. The first test sets up the prefs, the level result and the random seed, presses
 * the button, and compares the window, the saved marks and the number of random draws. The other
 * two open a window directly through RateAppControl and press inside it. That the game goes on is
 * seen by "5-Shop" in the log. Each case builds its own LevelScene.
 */
#include "game/consent/rate_app_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/open_url.h"
#include "engine/platform/random.h"
#include "engine/ui/button.h"
#include "support/level_scene.h"

namespace {

using level_test::LevelScene;

// The same shared store the game code uses, so marks written here before a press are what that
// press reads.
hw::PlayerPrefs& Prefs() {
    return hw::PlayerPrefs::Instance();
}

// A seed whose first global draw is below (or not below) the review odds.
uint64_t SeedWithFirstDraw(bool below) {
    // Tries seeds from 1 upwards, each on its own source, so the global one is not touched. The
    // loop has no end of its own: it relies on odds_NFS leaving some draws on either side.
    for (uint64_t seed = 1;; seed++) {
        hw::RandomSource probe(seed);
        if ((probe.Value() < RateAppControl::odds_NFS) == below) return seed;
    }
}

enum class Shown { none, stars, review };

// Used in the comparison so that a failure prints a word instead of a bare enum value.
std::string Name(Shown s) {
    return s == Shown::none ? "none" : s == Shown::stars ? "stars" : "review";
}

// The outer window is asked first, so its parts count only while it is up. An open window with
// neither part active also reads as none.
Shown WindowShown(const GUIController& gui) {
    if (!GUIController::IsActive(gui.rating_window)) return Shown::none;
    if (GUIController::IsActive(gui.rating_stars)) return Shown::stars;
    if (GUIController::IsActive(gui.rating_yes_no)) return Shown::review;
    return Shown::none;
}

// The level-end button, by level, result, device and what was offered before: which rating
// window it shows (or whether it goes on to the shop) and what it records.
TEST(RatingWindows, WhichWindowTheNextButtonShows) {
    struct Case {
        const char* name;
        int level;
        bool passed, on_computer;
        int pt1_before, pt2_before, loves;
        bool draw_below;  // the global draw is below odds_NFS
        Shown shown;
        bool goes_on;
        int pt1_after, pt2_after;
        bool draws;  // one global draw was made
    };
    // Stars need a pass, a touch device, a level above 1 and no earlier offer. The review also
    // needs the stars to have been offered before. A player who gave five stars gets it without a
    // draw, even with a seed that would draw high, while for others one draw against odds_NFS
    // decides.
    const Case cases[] = {
        {"level 1 goes on", 1, true, false, 0, 0, 0, true, Shown::none, true, 0, 0, false},
        {"first pass from level 2: stars", 2, true, false, 0, 0, 0, true, Shown::stars, false, 1, 0,
         false},
        {"stars once only", 2, true, false, 1, 0, 0, true, Shown::none, true, 1, 0, false},
        {"failed: no stars", 4, false, false, 0, 0, 0, true, Shown::none, true, 0, 0, false},
        {"computer: no stars", 4, true, true, 0, 0, 0, true, Shown::none, true, 0, 0, false},
        {"five stars: review", 3, true, false, 1, 0, 1, false, Shown::review, false, 1, 1, false},
        {"odds drawn low: review", 5, true, false, 1, 0, 0, true, Shown::review, false, 1, 1, true},
        {"odds drawn high: marked, nothing shown", 5, true, false, 1, 0, 0, false, Shown::none,
         false, 1, 1, true},
        {"review once only", 5, true, false, 1, 1, 1, true, Shown::none, true, 1, 1, false},
        {"review not after a failure", 5, false, false, 1, 0, 1, true, Shown::none, true, 1, 0,
         false},
        {"review not on a computer", 5, true, true, 1, 0, 1, true, Shown::none, true, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene s(c.level);
        // A computer is simulated simply by the absence of touch.
        LaunchOptions::Current().touch = !c.on_computer;
        ASSERT_TRUE(s.UntilIntro());
        Prefs().SetInt("showed_rating_screen_pt1", c.pt1_before);
        Prefs().SetInt("showed_rating_screen_pt2", c.pt2_before);
        Prefs().SetInt("player_loves_game", c.loves);
        GameController& gc = s.gc();
        // Both results sit right at the limit: if 10 were required, a pass would have 10 and a
        // failure 9.
        gc.collected_this_level = c.passed ? GameController::collect_required : 0;
        if (!c.passed) gc.collected_this_level = GameController::collect_required - 1;
        // The round is not played to its end here, so the flag that lets the button work is set by
        // hand.
        gc.can_press_round_end_buttons = true;
        const uint64_t seed = SeedWithFirstDraw(c.draw_below);
        // Seeded last, right before the press, so that the first draw made by the button is the
        // one the seed was chosen for. Anything drawing in between would shift it.
        hw::Random::Seed(seed);
        gc.press_next_level();

        EXPECT_EQ(Name(WindowShown(s.gui())), Name(c.shown));
        EXPECT_EQ(s.harness->logs().contains("\"5-Shop\""), c.goes_on);
        EXPECT_EQ(Prefs().GetInt("showed_rating_screen_pt1"), c.pt1_after);
        EXPECT_EQ(Prefs().GetInt("showed_rating_screen_pt2"), c.pt2_after);
        hw::RandomSource probe(seed);
        if (c.draws) probe.Value();
        // A source with the same seed gives the same sequence. If the press drew once, the next
        // global value is the second of that sequence, so the probe skips one first. An extra or
        // missing draw makes the two differ.
        EXPECT_EQ(hw::Random::Value(), probe.Value()) << "draws on the global source";
    }
}

// The star window: its texts, a tap on a star (five stars are remembered), and after 0.75 s the
// window closes and the game goes on.
TEST(RatingWindows, StarsCloseAfterAMomentAndFiveAreRemembered) {
    // Three stars stand for a rating that must not be remembered, five for the one that is.
    for (int stars : {3, 5}) {
        SCOPED_TRACE(stars);
        LevelScene s(2);
        LaunchOptions::Current().touch = true;
        ASSERT_TRUE(s.UntilIntro());
        RateAppControl::Instance->ShowRatingWindowPt1();
        EXPECT_EQ(s.gui().rating_window_header->text, "Feedback");
        EXPECT_EQ(s.gui().rating_window_body->text,
                  "How much are you enjoying the game? "
                  "<sprite=\"emoji_sheet_2\" name=\"emoji_sheet_0\">");
        s.harness->frames(1);
        ASSERT_TRUE(s.harness->press_button("star_" + std::to_string(stars)));
        // The change from stars to spinner happens within the press itself, as no frame is run in
        // between.
        EXPECT_FALSE(GUIController::IsActive(s.gui().rating_stars));
        EXPECT_TRUE(GUIController::IsActive(s.gui().rating_spinner));
        EXPECT_EQ(Prefs().GetInt("player_loves_game"), stars == 5 ? 1 : 0);
        // The two waits lie on either side of the 0.75 s: still open at 0.7, closed at 0.7 + 0.1 =
        // 0.8.
        s.harness->seconds(0.7);
        EXPECT_TRUE(GUIController::IsActive(s.gui().rating_window));
        s.harness->seconds(0.1);
        EXPECT_FALSE(GUIController::IsActive(s.gui().rating_window));
        EXPECT_TRUE(s.harness->logs().contains("\"5-Shop\""));
    }
}

// REVIEW opens the review page (the stand-in for the store's sheet); NO THANKS only goes on.
TEST(RatingWindows, ReviewOpensTheReviewPageAndNoThanksGoesOn) {
    for (bool review : {true, false}) {
        SCOPED_TRACE(review ? "review" : "no thanks");
        LevelScene s(3);
        ASSERT_TRUE(s.UntilIntro());
        std::vector<std::string> opened;
        hw::set_url_opener([&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        // Opened directly, so the conditions of the next-level button, such as a pass or an
        // earlier star window, play no part.
        RateAppControl::Instance->ShowRatingWindowPt2();
        EXPECT_EQ(s.gui().rating_window_body->text,
                  "Please submit a review for us on Google Play! It helps us a lot "
                  "<sprite=\"emoji_sheet_2\" name=\"emoji_sheet_0\">");
        EXPECT_EQ(s.gui().rating_yes_text->text, "REVIEW");
        EXPECT_EQ(s.gui().rating_no_Text->text, "NO THANKS");
        s.harness->frames(1);
        ASSERT_TRUE(s.harness->press_button(review ? "rating_yes" : "rating_no"));
        // The recording function refers to this case's local list, so it has to be removed before
        // the list goes away.
        hw::set_url_opener({});
        EXPECT_FALSE(GUIController::IsActive(s.gui().rating_window));
        EXPECT_TRUE(s.harness->logs().contains("\"5-Shop\""));
        EXPECT_EQ(s.harness->logs().contains("Launching Android Review Screen"), review);
        // Comparing whole lists also catches a page opened twice, or one opened on NO THANKS.
        EXPECT_EQ(opened, review ? std::vector<std::string>{"https://hoardwick.example/review"}
                                 : std::vector<std::string>{});
    }
}

}  // namespace
