/*
 * Settles the player's minimum age, asks whether they have reached it and stores the answer in the
 * player prefs. The start-up arms a static hook and may send the location request early; the first
 * suitable scene's start() then opens the popup, which calls back into Init. Init picks the next
 * step from two stored keys, "age_gate_min_age" and "age_gate", so an interrupted run resumes
 * where it stopped. The lookup is a routine spread over frames, and each way it can end leads to
 * the question. Both answers are saved before the completion is logged.
 */
#include "game/consent/age_gate.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/resources.h"
#include "engine/platform/settings.h"
#include "engine/platform/web_request.h"
#include "game/consent/age_info.h"
#include "game/consent/popup_control.h"
#include "game/consent/simple_location_response.h"
#include "game/frontend/translation_control.h"

namespace {

hw::PlayerPrefs& Prefs() {
    return hw::PlayerPrefs::Instance();
}

std::string Trim(std::string_view s) {
    const char* blanks = " \t\r\n\v\f";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(blanks) - first + 1));
}

// The search resumes behind the inserted text, so replacing "13" with "<b>13</b>" ends instead of
// matching its own result. The text in from must not be empty, because an empty one matches at
// every position and the loop would never finish.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// "yyyy-MM-dd HH:mm:ss" as a UTC moment.
std::optional<std::chrono::system_clock::time_point> ParseUtc(const char* text) {
    std::tm t{};
    char tail = 0;
    // Exactly six fields must convert. The seventh, tail, is there to catch trailing text:
    // "2025-05-17 15:20:41Z" converts seven and is refused.
    if (std::sscanf(text, "%4d-%2d-%2d %2d:%2d:%2d%c", &t.tm_year, &t.tm_mon, &t.tm_mday,
                    &t.tm_hour, &t.tm_min, &t.tm_sec, &tail) != 6)
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0, so 2025-05 becomes 125 and 4. timegm reads
    // the fields as UTC, where mktime would apply the local time zone.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    const std::time_t seconds = timegm(&t);
    if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds);
}

// An address the age gate may send its access key to.
bool IsSafeServiceAddress(std::string_view url) {
    return url.starts_with("https://") || url.starts_with("http://127.0.0.1:") ||
           url.starts_with("http://127.0.0.1/");
}

bool IsJson(std::string_view content_type) {
    return content_type.starts_with("application/json");
}

std::unique_ptr<hw::WebRequest> LocationRequest(std::string url) {
    return std::make_unique<hw::WebRequest>(
        std::move(url),
        std::chrono::milliseconds(static_cast<int>(AgeGate::kTransferLimitSeconds * 1000)),
        AgeGate::kMaxAnswerBytes, false);
}

// What the start-up decided about the geolocation request. The request it sends while the first
// scene is built waits for the age gate to take it up: the web library loads and the answer comes
// meanwhile.
constexpr const char* kSimulatedLocationKey = "age_gate_location_simulated";

// The flag sent means that the start-up has dealt with the request, even when request is null
// because no usable address came out. GetLocationData then does not try the settings a second
// time.
struct StartUpRequest {
    bool simulated = false;
    bool sent = false;
    std::unique_ptr<hw::WebRequest> request;  // none when the settings name no usable service
};

StartUpRequest& StartUp() {
    static StartUpRequest start_up;
    return start_up;
}

}  // namespace

void AgeGate::ResetStatics() {
    // Both parts go together: a hook left set would start the gate again, and a request left over
    // would be taken up by the next run.
    start_up_hook_pending = false;
    StartUp() = {};
}

void AgeGate::ExpectStartUp(bool simulated) {
    start_up_hook_pending = true;
    StartUp().simulated = simulated;
    // A headless run or a screenshot on the player's own folder stored the fallback without
    // asking: a real start asks again unless the question was already answered.
    if (!simulated && Prefs().HasKey(kSimulatedLocationKey)) {
        Prefs().DeleteKey(kSimulatedLocationKey);
        // Init takes a stored minimum age as a finished lookup, so the age has to go for the
        // location to be asked again. Once the question is answered, the age stays with its
        // answer.
        if (!Prefs().HasKey("age_gate")) Prefs().DeleteKey("age_gate_min_age");
    }
    // If either key is stored, Init skips the location, and a request sent here would find no
    // taker.
    if (!simulated && !Prefs().HasKey("age_gate") && !Prefs().HasKey("age_gate_min_age") &&
        hw::Settings::Get("geolocation_service_url")) {
        StartUp().sent = true;
        if (std::optional<std::string> url = ServiceUrl())
            StartUp().request = LocationRequest(std::move(*url));
    }
}

void AgeGate::start() {
    // Leaving here keeps the hook set, so after "99-Intro" the next scene's gate still gets its
    // turn. Past this line the hook is used up, even when the question was answered before.
    if (!start_up_hook_pending || !scene() || scene()->name() == "99-Intro") return;
    start_up_hook_pending = false;
    if (Prefs().HasKey("age_gate")) return;
    if (PopupControl* popup = PopupControl::Instance) popup->ShowAgeGateWindow();
}

std::string AgeGate::AskHeader(std::chrono::system_clock::time_point now) {
    const auto reference = ParseUtc(referenceDateTimeString);
    if (reference) {
        // Fractions of a day count: the header changes at 2025-05-24 15:20:41 UTC exactly. A clock
        // set before the reference gives a negative number and the earlier header.
        const double days = std::chrono::duration<double>(now - *reference).count() / 86400.0;
        // translate-keys: persistent
        if (days >= 7.0) return "Terms & Conditions";
    }
    // translate-keys: persistent
    return "Privacy Policy";
}

std::optional<std::string> AgeGate::ServiceUrl() {
    const std::optional<std::string> address = hw::Settings::Get("geolocation_service_url");
    const std::optional<std::string> key = hw::Settings::Get("geolocation_access_key");
    // Missing settings return quietly; only an address that is refused below leaves a warning.
    if (!address || !key) return std::nullopt;
    if (!IsSafeServiceAddress(*address)) {
        hw::log::warning("The geolocation service address is not HTTPS; no location is asked");
        return std::nullopt;
    }
    std::string url = *address;
    if (!url.ends_with('/')) url += '/';
    // Escaping keeps a reserved character in the key, such as '&', from starting another query
    // parameter.
    return url + "json/?fields=" + hw::WebRequest::Escape("status,countryCode,region") +
           "&key=" + hw::WebRequest::Escape(*key);
}

// There are three states: no age yet looks up the location, an age without an answer asks again
// with the stored age, and both present only closes the loading window and logs.
void AgeGate::Init() {
    if (!Prefs().HasKey("age_gate_min_age")) {
        DetermineLocation();
    } else if (!Prefs().HasKey("age_gate")) {
        ShowAgeAsk();
    } else {
        if (PopupControl* popup = PopupControl::Instance) popup->HideProcessing();
        ReportCompletion();
    }
}

void AgeGate::DetermineLocation() {
    // A second call during a running lookup is dropped, so two routines never write the prefs or
    // ask the question side by side.
    if (_requesting) return;
    start_routine(GetLocationData());
}

hw::Routine AgeGate::GetLocationData() {
    _requesting = true;
    std::string country = "N/A", region = "N/A";
    bool found = false;
    const double started = hw::Time::time();
    std::unique_ptr<hw::WebRequest> request;
    if (StartUp().simulated)
        hw::log::info("A simulated run asks no geolocation service");
    else if (StartUp().sent)
        request = std::move(StartUp().request);
    else if (std::optional<std::string> url = ServiceUrl())
        request = LocationRequest(std::move(*url));
    // The early request was moved out above. With the flag cleared, a later lookup builds its own
    // request instead of taking the empty pointer.
    StartUp().sent = false;
    // Checked once a frame from the next one on: an answer, or its absence, never lands in the
    // frame that asked. Frames on a virtual clock take no time, so the answer would land in a
    // frame set by the network's speed: such runs wait for it in the first frame that looks, as
    // long as the game would, and stay repeatable.
    bool waited = !hw::Engine::get().virtual_clock();
    co_await hw::next_frame();
    while (request) {
        if (!waited) {
            waited = true;
            request->wait_for(std::chrono::milliseconds(static_cast<int>(kTimeoutSeconds * 1000)));
        }
        // Tested before the time limit, so an answer that is there in the same frame in which the
        // limit passes still counts.
        if (request->done()) break;
        // Counted from the start of this routine, so a request sent at start-up has had its head
        // start on top of the 4 seconds.
        if (hw::Time::time() - started > kTimeoutSeconds) {
            hw::log::warning("Request timed out after 4 seconds.");
            break;
        }
        co_await hw::next_frame();
    }
    // A request that ran out of time is not done and skips this block; country and region stay
    // "N/A" and found stays false.
    if (request && request->done()) {
        try {
            if (!request->succeeded() || request->status() != 200) {
                // The key travels in the address; it stays out of the log whatever the error says.
                std::string why = request->error().empty()
                                      ? "HTTP status " + std::to_string(request->status())
                                      : request->error();
                if (auto key = hw::Settings::Get("geolocation_access_key"); key && !key->empty())
                    why = ReplaceAll(std::move(why), *key, "***");
                hw::log::error("IP-API request error: " + why);
            } else if (!IsJson(request->content_type())) {
                hw::log::error("IP-API request error: the answer is not JSON");
            } else {
                const auto answer = SimpleLocationResponse::Parse(request->body());
                const std::string c = answer ? Trim(answer->countryCode) : "";
                const std::string r = answer ? Trim(answer->region) : "";
                // Country and region are taken over together or not at all: one malformed code
                // sends the lookup to the table's maximum age.
                if (answer && answer->status == "success" &&
                    SimpleLocationResponse::IsCountryCode(c) &&
                    SimpleLocationResponse::IsRegionCode(r)) {
                    country = c;
                    region = r;
                    found = true;
                    hw::log::info("Country Code: " + country);
                    hw::log::info("Region:       " + region);
                } else {
                    hw::log::warning("IP-API query failed or JSON parse error.");
                }
            }
        } catch (const std::exception& e) {
            hw::log::error(std::string("Exception while handling IP-API response: ") + e.what());
        }
    }
    request.reset();
    // The 20 survives only when reading the table throws. A missing table does not throw and gives
    // kDefaultAge, 13.
    int age = 20;
    try {
        age = found ? LoadCountrySpecificAge(country, region) : LoadMaximumAge();
    } catch (const std::exception& e) {
        hw::log::error(std::string("Error while loading age data: ") + e.what());
        age = 20;
    }
    // From here on Init finds an age and goes straight to the question, so the result of a failed
    // lookup is kept as well.
    Prefs().SetInt("age_gate_min_age", age);
    Prefs().SetString("country_code", country);
    Prefs().SetString("region", region);
    if (StartUp().simulated) Prefs().SetInt(kSimulatedLocationKey, 1);
    Prefs().Save();
    _requesting = false;
    ShowAgeAsk();
}

int AgeGate::LoadCountrySpecificAge(std::string_view country_code, std::string_view region_code) {
    const std::optional<std::string> text = hw::Resources::Load("age_info");
    if (!text) return AgeInfo::kDefaultAge;
    return AgeInfo::CountrySpecificAge(AgeInfo::Parse(*text), country_code, region_code);
}

int AgeGate::LoadMaximumAge() {
    const std::optional<std::string> text = hw::Resources::Load("age_info");
    if (!text) return AgeInfo::kDefaultAge;
    return AgeInfo::MaximumAge(AgeInfo::Parse(*text));
}

void AgeGate::ShowAgeAsk() {
    PopupControl* popup = PopupControl::Instance;
    if (!popup) return;
    const std::string header =
        TranslationControl::TranslatePersistent(AskHeader(std::chrono::system_clock::now()));
    // A stored age of 16 turns the translated sentence into "Are you <b>16</b> or older?". This
    // relies on each translation keeping the digits "13".
    const std::string body =
        ReplaceAll(TranslationControl::TranslatePersistent("Are you 13 or older?"), "13",
                   "<b>" + std::to_string(Prefs().GetInt("age_gate_min_age")) + "</b>");
    // Ends the loading state first; the call below brings the same window back with the two
    // buttons. Its callbacks hold this, so the gate has to live until one of them is pressed.
    popup->HideProcessing();
    _asking = true;
    popup->ShowProcessingResultYesNo(
        header, body, [this] { PressYes(); }, [this] { PressNo(); },
        TranslationControl::TranslatePersistent("YES"),
        TranslationControl::TranslatePersistent("NO"));
}

void AgeGate::PressYes() {
    _asking = false;
    {
        // YES also accepts the current terms, so no separate notice follows. The inner block ends
        // the batch before the completion is logged.
        hw::PlayerPrefs::SaveBatch batch(Prefs());
        Prefs().SetString("age_gate", "is_adult");
        Prefs().Save();
        PopupControl::WriteAcceptedTerms();
    }
    ReportCompletion();
}

void AgeGate::PressNo() {
    _asking = false;
    // Must be stored before the terms notice is built, because the notice picks its guardian
    // wording from this value. The terms are recorded only when that notice is confirmed.
    Prefs().SetString("age_gate", "is_child");
    Prefs().Save();
    if (PopupControl* popup = PopupControl::Instance) popup->ActuallyShowTermsAndConditions();
    ReportCompletion();
}

// Without adverts nobody waits for the answer; the log records it.
void AgeGate::ReportCompletion() {
    hw::log::info("Age gate done: " + Prefs().GetString("age_gate", "unanswered") +
                  ", minimum age " + std::to_string(Prefs().GetInt("age_gate_min_age")));
}
