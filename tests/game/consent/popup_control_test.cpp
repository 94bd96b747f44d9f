/*
 * Drives the popup window without a display: tests load a scene with the popup host, show a notice
 * or question, send input and check what is visible, which action ran and what was saved in the
 * prefs. Click and Key build input frames, and Push queues each one and runs a frame to handle it.
 * The host decides at its start whether to show the terms notice, so prefs and terms_version have
 * to be set before Load. PopupControl's static state is shared between tests and is reset around
 * each one.
 */
#include "game/consent/popup_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/headless/harness.h"
#include "engine/platform/open_url.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input_frame.h"
#include "engine/ui/ui_system.h"
#include "game/scenes/popup_host.h"

namespace {

// A shorthand for the one shared store: what a test writes here is what the popup code reads.
hw::PlayerPrefs& Prefs() {
    return hw::PlayerPrefs::Instance();
}

// A scene holding only the popup host, on a 16:9 screen.
class PopupScene : public ::testing::Test {
protected:
    // Only registers the scene. Loading is left to Load, so that a test can first write the prefs
    // the host reads when it starts. The harness is a member, so it is already built when this
    // body runs.
    PopupScene() {
        PopupControl::ResetStatics();
        hw::Ui::set_screen_size({1280, 720});
        hw::engine().register_scene("popup-test", [](hw::Scene& s) { BuildPopupHost(s); });
    }
    ~PopupScene() override { PopupControl::ResetStatics(); }

    // Instance is read after the load and one frame. A test that loads again has to use the newly
    // returned reference, not the one from before.
    PopupControl& Load() {
        EXPECT_TRUE(harness.load("popup-test"));
        harness.frames(1);
        return *PopupControl::Instance;
    }
    // Runs exactly one frame for each input, so a press and its release sent by two calls are
    // handled in separate frames.
    void Push(hw::UiInputFrame f) {
        hw::Ui::events().push(std::move(f));
        harness.frames(1);
    }
    void Key(hw::UiKey k) {
        hw::UiInputFrame f;
        f.keys.push_back({k, {}});
        Push(std::move(f));
    }
    // A mouse click (or a touch, id 1) in the middle of the named object.
    void Click(const char* name, int pointer = 0) {
        hw::GameObject* o = harness.scene().find_anywhere(name);
        // A failed ASSERT leaves only this helper, not the test that called it. The test goes on
        // and its later checks fail too.
        ASSERT_NE(o, nullptr) << name;
        const hw::Rect r = o->get_component<hw::RectTransform>()->screen_rect();
        // The middle of the rectangle: a corner at (100, 40) and a size of (200, 60) give (200,
        // 70).
        const glm::vec2 at = r.min() + r.size() * 0.5f;
        Push({{{pointer, at, true, true, false, {}}}, {}});
        Push({{{pointer, at, false, false, true, {}}}, {}});
    }
    // Counts the root objects named "audio". A click adds one that disappears again after a while,
    // so a test has to wait for 0 before it can count a new press.
    size_t Clicks() const {
        size_t n = 0;
        for (const auto& root : hw::engine().scene().roots()) n += root->name() == "audio";
        return n;
    }

    hw::Harness harness;
};

TEST_F(PopupScene, BusyNoticeShowsSpinnerOnlyAndHides) {
    PopupControl& popup = Load();
    // The host is loaded with no age answer and no accepted terms, a state in which it shows
    // nothing at its start.
    EXPECT_FALSE(popup.IsShowing());
    popup.ShowProcessing("Loading", "Please Wait");
    EXPECT_TRUE(popup.IsBusy());
    EXPECT_FALSE(popup.IsMessage());
    EXPECT_FALSE(popup.IsQuestion());
    EXPECT_TRUE(popup.black_bg->active_self());
    EXPECT_EQ(harness.text_of("header"), "Loading");
    // Escape does nothing to a busy notice.
    Key(hw::UiKey::Cancel);
    EXPECT_TRUE(popup.IsBusy());
    popup.HideProcessing();
    EXPECT_FALSE(popup.IsShowing());
    EXPECT_FALSE(popup.black_bg->active_self());
}

// Every way of pressing a button hides the popup, clicks once and runs the right action once.
TEST_F(PopupScene, QuestionButtonsByMouseTouchKeyboardAndBack) {
    struct Case {
        const char* how;
        bool expect_yes;
    };
    const Case cases[] = {{"mouse yes", true},
                          {"touch no", false},
                          {"enter", true},
                          {"right enter", false},
                          {"escape", false}};
    PopupControl& popup = Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::vector<std::string> ran;
        // Both actions write to the same list, so one comparison shows which of them ran, that the
        // other did not, and that it ran once.
        popup.ShowProcessingResultYesNo(
            "Skip Level?", "Skip it?", [&] { ran.push_back("yes"); }, [&] { ran.push_back("no"); },
            "YES", "NO");
        // The window has its size, and earlier clicks have died away.
        harness.frames(1);
        // Without this wait the sound of the previous case could still be counted, and the check
        // for exactly one click would fail.
        ASSERT_TRUE(harness.run_until([&] { return Clicks() == 0; }, 5.0));
        const std::string how = c.how;
        if (how == "mouse yes") Click("yes_button");
        if (how == "touch no") Click("no_button", 1);
        if (how == "enter") Key(hw::UiKey::Submit);
        if (how == "right enter") {
            // Enter alone answers yes, so the yes button starts out selected, and one step to the
            // right reaches no.
            Key(hw::UiKey::Right);
            Key(hw::UiKey::Submit);
        }
        if (how == "escape") Key(hw::UiKey::Cancel);
        EXPECT_EQ(ran, std::vector<std::string>{c.expect_yes ? "yes" : "no"});
        EXPECT_FALSE(popup.IsShowing());
        EXPECT_EQ(Clicks(), 1u);
        // A later press runs nothing stale.
        popup.PressYesOnProcessingResultMessage();
        EXPECT_EQ(ran.size(), 1u);
    }
}

TEST_F(PopupScene, MessageOkRunsItsActionAndMutedClickIsSilent) {
    PopupControl& popup = Load();
    int okays = 0;
    popup.ShowProcessingResultMessage("Error", "Nope", "OKAY", [&] { okays++; });
    EXPECT_TRUE(popup.IsMessage());
    EXPECT_EQ(harness.text_of("text"), "OKAY");
    harness.frames(1);
    Click("ok_button");
    EXPECT_EQ(okays, 1);
    EXPECT_EQ(Clicks(), 1u);

    // The sound of the first press must be gone before the second, or it would be counted as a
    // click that the mute let through. The action still has to run, which brings okays to 2.
    Prefs().SetInt("sfx_muted", 1);
    ASSERT_TRUE(harness.run_until([&] { return Clicks() == 0; }, 5.0));
    popup.ShowProcessingResultMessage("Error", "Nope", "OKAY", [&] { okays++; });
    Key(hw::UiKey::Submit);
    EXPECT_EQ(okays, 2);
    EXPECT_EQ(Clicks(), 0u);
}

// The window grows to its text at the end of the frame it was shown in; an empty body leaves it.
TEST_F(PopupScene, WindowFitsItsBody) {
    PopupControl& popup = Load();
    auto* window = popup.popup_window->game_object().get_component<hw::RectTransform>();
    auto* body = popup.body_text->game_object().get_component<hw::RectTransform>();
    const glm::vec2 before = window->size();
    popup.ShowProcessingResultMessage("H", "", "OK", nullptr);
    harness.frames(1);
    EXPECT_EQ(window->size(), before);

    std::string tall;
    for (int i = 0; i < 8; i++) tall += "A long line of terms that wraps in the window.\n";
    popup.ShowProcessingResultMessage("H", tall, "OK", nullptr);
    // The height is known as soon as the text is set, but the window is resized only during the
    // next frame, so it is read first and compared afterwards.
    const float h = popup.body_text->rendered_height();
    harness.frames(1);
    EXPECT_GT(h, 10.0f);
    // The window is 200 taller than its text: a text 300 high gives a window 500 high. The width
    // does not change.
    EXPECT_FLOAT_EQ(window->size().y, h + 200.0f);
    EXPECT_FLOAT_EQ(window->size().x, before.x);
    EXPECT_FLOAT_EQ(body->size().y, h);
    EXPECT_TRUE(harness.logs().contains("renderedHeight="));
}

TEST_F(PopupScene, HidingCancelsAPendingFit) {
    PopupControl& popup = Load();
    auto* window = popup.popup_window->game_object().get_component<hw::RectTransform>();
    const glm::vec2 before = window->size();
    popup.ShowProcessing("Loading", "One\nTwo\nThree\nFour\nFive");
    // Hidden before any frame has run, so the resize asked for by the five-line body is still
    // waiting. The two frames after it would let the resize show if it had not been dropped.
    popup.HideProcessing();
    harness.frames(2);
    EXPECT_EQ(window->size(), before);
}

// Taps on the header of the locked-debug notice, then OK: exactly the set count unlocks.
TEST_F(PopupScene, HiddenDebugUnlockNeedsTheExactTapCount) {
    struct Case {
        int taps;
        bool unlocks;
    };
    // The counts 6, 7 and 8 surround the right one. That 8 fails shows that the count must match
    // exactly and is not a minimum.
    const Case cases[] = {{0, false}, {6, false}, {7, true}, {8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps);
        PopupControl& popup = Load();
        // A missing key reads as 0, so an unlock from the previous case cannot pass for one in
        // this case.
        Prefs().DeleteKey("debug_enabled");
        int opened = 0;
        popup.ShowDebugModeUnavailable([&] { opened++; });
        EXPECT_EQ(harness.text_of("header"), "Error");
        EXPECT_EQ(harness.text_of("body"), "Debug Mode is not available");
        harness.frames(1);
        for (int i = 0; i < c.taps; i++) Click("header");
        Click("ok_button");
        EXPECT_EQ(Prefs().GetInt("debug_enabled"), c.unlocks ? 1 : 0);
        EXPECT_EQ(opened, c.unlocks ? 1 : 0);
        // Counting has stopped: taps on an ordinary notice's header unlock nothing.
        Prefs().DeleteKey("debug_enabled");
        popup.ShowProcessingResultMessage("Hi", "Hello", "OK", nullptr);
        harness.frames(1);
        // Seven taps are used because that is the number that unlocks on the debug notice. A lower
        // number would prove nothing here.
        for (int i = 0; i < 7; i++) Click("header");
        Click("ok_button");
        EXPECT_EQ(Prefs().GetInt("debug_enabled"), 0);
    }
}

// Whether the terms notice shows when the host starts, by what the player has on record.
TEST_F(PopupScene, TermsNoticeAtStartByAcceptedVersion) {
    struct Case {
        int accepted;
        const char* age_gate;  // null: unset
        int terms_version;
        bool shows;
    };
    // The rows follow one rule: the notice shows when the accepted version is below terms_version,
    // except when nothing was accepted and the age question has no answer. With 1 accepted and
    // version 2 it shows even if age_gate is unset.
    const Case cases[] = {
        {0, nullptr, 1, false},     // a new player meets the age question first
        {1, "is_adult", 1, false},  // up to date
        {1, nullptr, 1, false},
        {0, "is_child", 1, true},  // answered NO and never pressed CONTINUE
        {1, "is_adult", 2, true},  // newer terms
        {1, nullptr, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.accepted) + (c.age_gate ? c.age_gate : "-") +
                     std::to_string(c.terms_version));
        // Clears what the previous case saved on CONTINUE. Otherwise its accepted version would
        // carry over into a case that expects none.
        Prefs().DeleteAll();
        if (c.accepted) Prefs().SetInt("terms_accepted", c.accepted);
        if (c.age_gate) Prefs().SetString("age_gate", c.age_gate);
        // Has to come before Load, because the host compares versions as it starts. The fixture
        // resets it only around the whole test, so each case sets its own.
        PopupControl::terms_version = c.terms_version;
        PopupControl& popup = Load();
        EXPECT_EQ(popup.IsMessage(), c.shows);
        if (!c.shows) continue;
        EXPECT_EQ(harness.text_of("header"), "UPDATE");
        EXPECT_EQ(harness.text_of("text"), "CONTINUE");
        harness.frames(1);
        Click("ok_button");
        EXPECT_EQ(Prefs().GetInt("terms_accepted"), c.terms_version);
        const std::string date = Prefs().GetString(PopupControl::AcceptDateKey(c.terms_version));
        // A date such as "2026-01-02 03:04:05" has 10 characters, a space and 8 more, which makes
        // 19.
        EXPECT_EQ(date.size(), 19u) << date;
        // Accepted now: the next start shows nothing.
        EXPECT_FALSE(Load().IsShowing());
    }
}

TEST_F(PopupScene, LastAcceptedTermsNamesTheNewestVersion) {
    EXPECT_EQ(PopupControl::LastAcceptedTermsText(), "N/A");
    Prefs().SetString(PopupControl::AcceptDateKey(1), "2026-01-02 03:04:05");
    Prefs().SetString(PopupControl::AcceptDateKey(3), "2026-06-07 08:09:10");
    PopupControl::terms_version = 3;
    EXPECT_EQ(PopupControl::LastAcceptedTermsText(), "3 -> 2026-06-07 08:09:10");
    PopupControl::terms_version = 2;
    // Version 2 has no date and version 3 is above the current one, so the answer falls back to
    // version 1.
    EXPECT_EQ(PopupControl::LastAcceptedTermsText(), "1 -> 2026-01-02 03:04:05");
}

TEST_F(PopupScene, TermsNoticeWordingAndLinks) {
    // An answered age question with no accepted terms makes the notice show at load, and the saved
    // age of 16 goes into its text.
    Prefs().SetString("age_gate", "is_child");
    Prefs().SetInt("age_gate_min_age", 16);
    PopupControl& popup = Load();
    const std::string body = *harness.text_of("body");
    EXPECT_EQ(body.rfind("We've updated our Terms & Conditions / Privacy Policy\n\n", 0), 0u);
    EXPECT_NE(body.find("Because you’re under 16, a parent"), std::string::npos);
    EXPECT_EQ(body.find("<link>"), std::string::npos);
    EXPECT_NE(body.find("<link=\"https://hoardwick.example/privacy\"><b><u>Terms & Conditions"),
              std::string::npos);

    // A click on an underlined word opens the privacy page.
    std::vector<std::string> opened;
    // Records the address instead of opening it. The function refers to the local list, so it is
    // taken out again before the test ends.
    hw::set_url_opener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const hw::Rect r =
        popup.body_text->game_object().get_component<hw::RectTransform>()->screen_rect();
    // Tries points 4 apart downwards and 8 apart across until link_at gives an index of 0 or more.
    // Both loops also test hit, so only one click is sent.
    bool hit = false;
    for (float y = r.min().y; y < r.max().y && !hit; y += 4)
        for (float x = r.min().x; x < r.max().x && !hit; x += 8)
            if (popup.body_text->link_at({x, y}) >= 0) {
                Push({{{0, {x, y}, true, true, false, {}}}, {}});
                Push({{{0, {x, y}, false, false, true, {}}}, {}});
                hit = true;
            }
    hw::set_url_opener({});
    EXPECT_TRUE(hit);
    EXPECT_EQ(opened, std::vector<std::string>{"https://hoardwick.example/privacy"});
    EXPECT_TRUE(popup.IsMessage());

    Prefs().SetString("age_gate", "is_adult");
    // Called directly, so the text is built again from the changed answer without a new load.
    popup.ActuallyShowTermsAndConditions();
    EXPECT_NE(harness.text_of("body")->find("To continue using the game, you must agree"),
              std::string::npos);
}

}  // namespace
