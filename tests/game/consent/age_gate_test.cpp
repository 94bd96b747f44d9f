/*
 * Runs the game up to its age question against a local server that plays the geolocation service,
 * and checks what the player sees and what gets stored. A test sets the service's address and the
 * age table through ConsentAssets, loads a scene with a popup host and lets frames pass until
 * AgeGate asks. Results are read from the popup's text, the PlayerPrefs keys, the captured log and
 * the requests the server received. AgeGate and PopupControl keep static state that outlives a
 * scene, so it is reset before and after a run, and a reset also serves to imitate a new start of
 * the game.
 */
#include "game/consent/age_gate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/headless/harness.h"
#include "engine/platform/loopback_server.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/resources.h"
#include "engine/platform/settings.h"
#include "engine/platform/temp_dir.h"
#include "engine/ui/button.h"
#include "game/consent/popup_control.h"
#include "game/scenes/popup_host.h"
#include "support/consent_assets.h"

namespace {

using hw::test::LoopbackReply;
using hw::test::LoopbackServer;
using namespace std::chrono_literals;

using consent_test::ConsentAssets;
using consent_test::kKey;

// A region entry wins over its country's ALL entry: XX with RR gives 16, XX with another region
// 14. A country not listed gives 13, and with no usable answer the highest age, 16, applies. The
// comment line and the mixed line ends are there for the parser to cope with.
constexpr const char* kTable =
    "# test table\r\n"
    "XX-RR = 16\r\n"
    "XX-ALL = 14\n"
    "YY-ALL = 15\n";

hw::PlayerPrefs& Prefs() {
    return hw::PlayerPrefs::Instance();
}

// A run of the game up to the age question: a scene with a popup host, the start-up hook armed.
class ConsentRun {
public:
    // A data directory passed in lets several runs share one preferences file. The harness is a
    // member, so it exists before the body registers the scene with the engine.
    explicit ConsentRun(std::filesystem::path data_dir = {}) : harness(std::move(data_dir)) {
        PopupControl::ResetStatics();
        AgeGate::ResetStatics();
        hw::engine().register_scene("consent-test", [](hw::Scene& s) { BuildPopupHost(s); });
        // Has to be armed before the load, because the hook acts on the first scene that is not
        // the intro.
        AgeGate::start_up_hook_pending = true;
        loaded = harness.load("consent-test");
    }
    // The body runs before the members are destroyed, so the statics are cleared while the harness
    // still exists.
    ~ConsentRun() {
        PopupControl::ResetStatics();
        AgeGate::ResetStatics();
    }

    // Frames (each given a little wall time, so the loopback answer can arrive within the
    // game's four seconds) until the question is up; false after `limit` game seconds.
    bool UntilAsked(double limit = 6.0) {
        return harness.run_until(
            [&] {
                std::this_thread::sleep_for(5ms);
                // Counts the polls made while the request is still open. A request that blocked
                // the game loop would leave this at 0.
                if (AgeGate::Instance->requesting()) busy_frames++;
                return AgeGate::Instance->asking();
            },
            limit);
    }

    hw::Harness harness;
    // The constructor cannot use ASSERT macros, which return from the function, so the load's
    // result is kept for the test to check.
    bool loaded = false;
    int busy_frames = 0;
};

// One answer of the service and the outcome expected from it: age, country and region are the
// values that must end up in the preferences.
struct AnswerCase {
    const char* name;
    LoopbackReply reply;
    bool refused;  // no server listens
    int age;
    const char* country;
    const char* region;
    const char* log;  // a line the outcome leaves
};

LoopbackReply Json(std::string body) {
    LoopbackReply r;
    r.body = std::move(body);
    r.headers = {"Content-Type: application/json; charset=utf-8"};
    return r;
}

// Headers are added to those already in the reply and the body is kept, so a reply with an error
// status still carries valid JSON and only its status can cause the refusal.
LoopbackReply With(LoopbackReply r, std::string status, std::vector<std::string> headers = {}) {
    r.status = std::move(status);
    for (auto& h : headers) r.headers.push_back(std::move(h));
    return r;
}

std::vector<AnswerCase> AnswerCases() {
    const std::string ok = R"({"status":"success","countryCode":"XX","region":"RR"})";
    LoopbackReply hold;
    // A held reply leaves the request unanswered, so the game's own four-second limit has to end
    // it.
    hold.hold = true;
    LoopbackReply html = Json(ok);
    // Replaces the JSON content type instead of adding a second one; the body stays a valid
    // answer, so the type alone decides.
    html.headers = {"Content-Type: text/html"};
    // Only the first three rows carry an accepted answer; the rest must give 16 and store N/A for
    // both country and region. Spaces around a country code are trimmed, but a code with a line
    // break or markup is refused whole. The oversized body is 10,485,760 spaces followed by a
    // valid answer, so only the 4096-byte cap can reject it.
    return {
        {"region entry", Json(ok), false, 16, "XX", "RR", "Region:       RR"},
        {"country only", Json(R"({"status":"success","countryCode":" XX ","region":"ZZ"})"), false,
         14, "XX", "ZZ", "Country Code: XX"},
        {"unknown country", Json(R"({"status":"success","countryCode":"QQ","region":""})"), false,
         13, "QQ", "", "Country Code: QQ"},
        {"timeout", hold, false, 16, "N/A", "N/A", "Request timed out after 4 seconds."},
        {"refused", {}, true, 16, "N/A", "N/A", "IP-API request error: "},
        {"HTTP 500", With(Json(ok), "500 Internal Server Error"), false, 16, "N/A", "N/A",
         "IP-API request error: HTTP status 500"},
        {"garbage", Json("<html>oops"), false, 16, "N/A", "N/A",
         "IP-API query failed or JSON parse error."},
        {"truncated", Json(R"({"status":"success","countryCode":"X)"), false, 16, "N/A", "N/A",
         "IP-API query failed or JSON parse error."},
        {"failed status", Json(R"({"status":"fail","message":"invalid key"})"), false, 16, "N/A",
         "N/A", "IP-API query failed or JSON parse error."},
        {"hostile fields",
         Json(R"({"status":"success","countryCode":"XX\n<b>evil</b>","region":"RR"})"), false, 16,
         "N/A", "N/A", "IP-API query failed or JSON parse error."},
        {"10 MB body", Json(std::string(10 << 20, ' ') + ok), false, 16, "N/A", "N/A",
         "IP-API request error: The answer is larger than 4096 bytes"},
        {"wrong content type", html, false, 16, "N/A", "N/A",
         "IP-API request error: the answer is not JSON"},
        {"redirect elsewhere", With(Json(ok), "302 Found", {"Location: http://127.0.0.2:9/json/"}),
         false, 16, "N/A", "N/A", "IP-API request error: HTTP status 302"},
    };
}

// Every answer of the service, good or hostile, ends in the question with the right age; none
// hangs the game or gives an age below the strictest of the table.
TEST(AgeGate, ServiceAnswersGiveThePlacesAgeOrTheStrictest) {
    for (const AnswerCase& c : AnswerCases()) {
        SCOPED_TRACE(c.name);
        LoopbackServer server([&](const std::string&) { return c.reply; });
        const std::string address =
            c.refused ? "http://127.0.0.1:" + std::to_string(LoopbackServer::closed_port()) + "/"
                      : server.url("/");
        ConsentAssets assets(address, kTable);
        ConsentRun run;
        ASSERT_TRUE(run.loaded);
        // The hook needs one frame to raise the popup, which then shows its busy state until an
        // answer or a failure comes.
        run.harness.frames(1);
        PopupControl& popup = *PopupControl::Instance;
        EXPECT_TRUE(popup.IsBusy());
        EXPECT_EQ(run.harness.text_of("header"), "Loading");
        // The default limit of 6 game seconds leaves room for the 4-second timeout.
        ASSERT_TRUE(run.UntilAsked());
        // The frames went on while the request ran.
        EXPECT_GT(run.busy_frames, 0);
        EXPECT_EQ(Prefs().GetInt("age_gate_min_age"), c.age);
        EXPECT_EQ(Prefs().GetString("country_code"), c.country);
        EXPECT_EQ(Prefs().GetString("region"), c.region);
        EXPECT_TRUE(run.harness.logs().contains(c.log));
        EXPECT_TRUE(popup.IsQuestion());
        EXPECT_EQ(run.harness.text_of("body"),
                  "Are you <b>" + std::to_string(c.age) + "</b> or older?");
        EXPECT_EQ(run.harness.text_of("header"), "Terms & Conditions");
        // Asking stores the place and the minimum age, but the answer's key must stay absent until
        // a button is pressed.
        EXPECT_FALSE(Prefs().HasKey("age_gate"));

        // In the refused case the game was given a closed port, so this server has nothing to
        // show.
        if (!c.refused) {
            const std::vector<std::string> asked = server.requests();
            ASSERT_EQ(asked.size(), 1u);
            // Compares the whole request target, so a changed field list or an extra parameter
            // fails too. The commas are sent as %2C.
            EXPECT_EQ(asked[0],
                      std::string("/json/?fields=status%2CcountryCode%2Cregion&key=") + kKey);
        }
        // The key reaches the service and nothing else: not the log, the screen or the store.
        for (const hw::log::Line& line : run.harness.logs().lines())
            EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
        EXPECT_EQ(run.harness.text_of("body")->find(kKey), std::string::npos);
        // Writes the preferences out first, so that the file read next holds the values of this
        // run.
        Prefs().Save();
        EXPECT_EQ(hw::TempDir::read(Prefs().file()).find(kKey), std::string::npos);
    }
}

// The start-up asks the service before the first scene is built, and the age gate takes that
// answer up instead of asking again.
TEST(AgeGate, TheStartUpAsksEarlyAndTheGateTakesTheAnswerUp) {
    LoopbackServer server([](const std::string&) {
        return Json(R"({"status":"success","countryCode":"XX","region":"RR"})");
    });
    ConsentAssets assets(server.url("/"), kTable);
    hw::Harness harness;
    PopupControl::ResetStatics();
    AgeGate::ResetStatics();
    // False stands for a real start and true for a simulated one. The call comes after the resets,
    // which would otherwise act on the request it has just begun, and before the scene is loaded.
    AgeGate::ExpectStartUp(false);
    // Waits up to 400 * 5 ms = 2 seconds of wall time without running a frame, so a request seen
    // here can only come from the start-up call.
    for (int i = 0; i < 400 && server.requests().empty(); i++) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(server.requests().size(), 1u);
    hw::engine().register_scene("consent-test", [](hw::Scene& s) { BuildPopupHost(s); });
    ASSERT_TRUE(harness.load("consent-test"));
    EXPECT_TRUE(harness.run_until([] { return AgeGate::Instance->asking(); }, 6.0));
    EXPECT_EQ(Prefs().GetInt("age_gate_min_age"), 16);
    // Still one request after the question is up: the gate used the early answer.
    EXPECT_EQ(server.requests().size(), 1u);
    PopupControl::ResetStatics();
    AgeGate::ResetStatics();
}

// A headless run or a screenshot asks no service, even a slow one: its results must not depend
// on the machine's network nor its clock wait for an answer. It asks the strictest age at once.
TEST(AgeGate, ASimulatedRunAsksNoServiceAndTheStrictestAge) {
    LoopbackServer server([](const std::string&) {
        LoopbackReply hold;
        // If the service were asked after all, the held reply would keep the question away far
        // longer than the ten frames allowed below.
        hold.hold = true;
        return hold;
    });
    ConsentAssets assets(server.url("/"), kTable);
    hw::Harness harness;
    PopupControl::ResetStatics();
    AgeGate::ResetStatics();
    AgeGate::ExpectStartUp(true);
    hw::engine().register_scene("consent-test", [](hw::Scene& s) { BuildPopupHost(s); });
    ASSERT_TRUE(harness.load("consent-test"));
    int frames = 0;
    while (!AgeGate::Instance->asking() && frames < 10) {
        harness.frames(1);
        frames++;
    }
    EXPECT_TRUE(AgeGate::Instance->asking());
    // The exact count shows that no waiting is involved. The cap of 10 in the loop only keeps a
    // failure from running forever.
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(Prefs().GetInt("age_gate_min_age"), 16);
    EXPECT_EQ(Prefs().GetString("country_code"), "N/A");
    EXPECT_TRUE(harness.logs().contains("A simulated run asks no geolocation service"));
    // Gives a stray request time to reach the server before the check that none came.
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(server.requests().empty());
    PopupControl::ResetStatics();
    AgeGate::ResetStatics();
}

// What a simulated run stored without asking is not the player's location: the next real start
// asks the service, unless the question itself was answered meanwhile.
TEST(AgeGate, ARealStartAsksAgainAfterASimulatedRun) {
    for (const bool answered : {false, true}) {
        SCOPED_TRACE(answered ? "answered" : "unanswered");
        LoopbackServer server([](const std::string&) {
            return Json(R"({"status":"success","countryCode":"XX","region":"RR"})");
        });
        ConsentAssets assets(server.url("/"), kTable);
        hw::Harness harness;
        PopupControl::ResetStatics();
        AgeGate::ResetStatics();
        AgeGate::ExpectStartUp(true);
        hw::engine().register_scene("consent-test", [](hw::Scene& s) { BuildPopupHost(s); });
        ASSERT_TRUE(harness.load("consent-test"));
        ASSERT_TRUE(harness.run_until([] { return AgeGate::Instance->asking(); }, 1.0));
        // Writes the answer straight into the store, as if the player had pressed YES during the
        // simulated run.
        if (answered) Prefs().SetString("age_gate", "is_adult");
        // Imitates a second start in the same process: the statics are cleared while the harness
        // and the stored preferences remain.
        AgeGate::ResetStatics();
        AgeGate::ExpectStartUp(false);
        // With the question answered no request is expected, so the wait is skipped.
        for (int i = 0; i < 400 && server.requests().empty() && !answered; i++)
            std::this_thread::sleep_for(5ms);
        EXPECT_EQ(server.requests().size(), answered ? 0u : 1u);
        // No frame has run since the second start, so the start-up itself must have dropped the
        // simulated run's age. Once the question is answered, the stored age stays.
        EXPECT_EQ(Prefs().HasKey("age_gate_min_age"), answered);
        PopupControl::ResetStatics();
        AgeGate::ResetStatics();
    }
}

TEST(AgeGate, NoServiceOrTableFallsBack) {
    struct Case {
        const char* name;
        std::string address;
        // Null means that no table is provided at all, unlike a table whose ages are all low.
        const char* table;
        int age;
    };
    // The fallback is the table's highest age but at least 13: 16 from the usual table, 13 without
    // one, and 13 when the only entry says 10.
    const Case cases[] = {
        {"plain HTTP elsewhere", "http://geo.example/", kTable, 16},
        {"no table", "http://127.0.0.1:" + std::to_string(LoopbackServer::closed_port()) + "/",
         nullptr, 13},
        {"table of low ages", "http://geo.example/", "AA-ALL = 10\n", 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConsentAssets assets(c.address, c.table);
        ConsentRun run;
        ASSERT_TRUE(run.UntilAsked());
        EXPECT_EQ(Prefs().GetInt("age_gate_min_age"), c.age);
        EXPECT_EQ(Prefs().GetString("country_code"), "N/A");
    }
}

// YES records the answer and the terms; NO records the answer and shows the terms notice,
// whose CONTINUE records the terms.
TEST(AgeGate, AnswersAndTheTermsTheyRecord) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        LoopbackServer server([](const std::string&) {
            // YY has only an ALL entry and the region is empty, so the age is 15, the number the
            // notice must name.
            return Json(R"({"status":"success","countryCode":"YY","region":""})");
        });
        ConsentAssets assets(server.url("/"), kTable);
        ConsentRun run;
        ASSERT_TRUE(run.UntilAsked());
        run.harness.frames(1);
        ASSERT_TRUE(run.harness.press_button(yes ? "yes_button" : "no_button"));
        EXPECT_EQ(Prefs().GetString("age_gate"), yes ? "is_adult" : "is_child");
        PopupControl& popup = *PopupControl::Instance;
        if (!yes) {
            // Saying NO must not count as accepting the terms; they stay unrecorded until the
            // notice's button is pressed.
            EXPECT_EQ(Prefs().GetInt("terms_accepted"), 0);
            ASSERT_TRUE(popup.IsTermsNotice());
            // The apostrophe is the curly one and is compared byte for byte, so the notice must
            // use the same character.
            EXPECT_NE(run.harness.text_of("body")->find("Because you’re under 15,"),
                      std::string::npos);
            run.harness.frames(1);
            ASSERT_TRUE(run.harness.press_button("ok_button"));
        }
        EXPECT_FALSE(popup.IsShowing());
        // Both paths meet here: the popup is gone, and the current terms version and a date of
        // acceptance are stored.
        EXPECT_EQ(Prefs().GetInt("terms_accepted"), PopupControl::terms_version);
        EXPECT_FALSE(Prefs().GetString(PopupControl::AcceptDateKey(1)).empty());
        EXPECT_TRUE(run.harness.logs().contains("Age gate done: "));
    }
}

// Closed before answering: the next run asks at once, without asking the service again; once
// answered, later runs ask nothing.
TEST(AgeGate, TheQuestionReturnsUntilAnsweredAndTheServiceIsAskedOnce) {
    LoopbackServer server([](const std::string&) {
        return Json(R"({"status":"success","countryCode":"XX","region":"RR"})");
    });
    ConsentAssets assets(server.url("/"), kTable);
    // Declared outside the three blocks so that the directory outlives each run. Each run is
    // destroyed before the next one opens the same data.
    hw::TempDir data;
    {
        ConsentRun first(data.path());
        ASSERT_TRUE(first.UntilAsked());
        // The question was not answered, so only this call makes sure that the age and place are
        // on disk for the second run.
        hw::PlayerPrefs::Instance().Save();
    }
    {
        ConsentRun second(data.path());
        // A single frame is enough here, because the stored age makes a request needless.
        second.harness.frames(1);
        EXPECT_TRUE(AgeGate::Instance->asking());
        EXPECT_EQ(second.harness.text_of("body"), "Are you <b>16</b> or older?");
        second.harness.frames(1);
        // No explicit save follows: the answer has to reach the file without one for the third run
        // to find it.
        ASSERT_TRUE(second.harness.press_button("yes_button"));
    }
    {
        ConsentRun third(data.path());
        third.harness.frames(2);
        EXPECT_FALSE(PopupControl::Instance->IsShowing());
    }
    // Counted over the three runs: the first one made the only request.
    EXPECT_EQ(server.requests().size(), 1u);
}

// Once per run, and never on the intro.
TEST(AgeGate, TheStartUpHookRunsOnceAtTheFirstSceneAfterTheIntro) {
    ConsentAssets assets("http://geo.example/", kTable);
    ConsentRun run;
    // Armed again because the constructor has already loaded a scene.
    AgeGate::start_up_hook_pending = true;
    // Built exactly like the other scene, so only its name can keep the popup away.
    hw::engine().register_scene("99-Intro", [](hw::Scene& s) { BuildPopupHost(s); });
    ASSERT_TRUE(run.harness.load("99-Intro"));
    run.harness.frames(1);
    EXPECT_FALSE(PopupControl::Instance->IsShowing());
    EXPECT_TRUE(AgeGate::start_up_hook_pending);
    ASSERT_TRUE(run.harness.load("consent-test"));
    run.harness.frames(1);
    EXPECT_TRUE(PopupControl::Instance->IsShowing());
    EXPECT_FALSE(AgeGate::start_up_hook_pending);
    // The question is still unanswered, yet a further scene must not raise it: the hook was used
    // up by the load before.
    ASSERT_TRUE(run.harness.load("consent-test"));
    run.harness.frames(1);
    EXPECT_FALSE(PopupControl::Instance->IsShowing());
}

TEST(AgeGate, HeaderByTheReferenceDate) {
    using std::chrono::hours;
    using std::chrono::seconds;
    // The tm fields count years from 1900 and months from 0, so 4 is the fifth month. timegm reads
    // them as UTC, which keeps the result independent of the machine's time zone.
    std::tm t{};
    t.tm_year = 2025 - 1900;
    t.tm_mon = 4;
    t.tm_mday = 17;
    t.tm_hour = 15;
    t.tm_min = 20;
    t.tm_sec = 41;
    const auto reference = std::chrono::system_clock::from_time_t(timegm(&t));
    struct Case {
        std::chrono::system_clock::duration after;
        const char* header;
    };
    // The header changes exactly 7 days after the reference: at 604,799 seconds it is still the
    // old one, at 604,800 the new one. A clock set before the reference also gets the old one.
    const Case cases[] = {
        {-hours(24), "Privacy Policy"},
        {hours(0), "Privacy Policy"},
        {hours(7 * 24) - seconds(1), "Privacy Policy"},
        {hours(7 * 24), "Terms & Conditions"},
        {hours(24 * 400), "Terms & Conditions"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AgeGate::AskHeader(reference + c.after), c.header)
            << std::chrono::duration_cast<seconds>(c.after).count();
}

}  // namespace
