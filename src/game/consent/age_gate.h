#pragma once
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/instance.h"

// The age question: finds the player's country and region once through the geolocation
// service, looks up that place's minimum age in "age_info" and asks "Are you 13 or older?" with
// that age. Whatever goes wrong on the way, the strictest age of the table is asked.
class AgeGate : public hw::ComponentOf<AgeGate>, public hw::HasInstance<AgeGate> {
public:
    static constexpr const char* referenceDateTimeString = "2025-05-17 15:20:41";
    static constexpr double kTimeoutSeconds = 4.0;
    // The transfer's own limit only backs up the 4 s above, which the game counts on its clock,
    // so that a slow frame rate never lets the transfer give up first with another message.
    static constexpr double kTransferLimitSeconds = kTimeoutSeconds + 4.0;
    // The service answers with a few dozen bytes; anything longer is not its answer.
    static constexpr size_t kMaxAnswerBytes = 4096;

    // Set by the game's start-up: the first scene other than "99-Intro" whose popup host starts
    // runs the age gate (unless it was answered before) and clears it. Once per run.
    static inline bool start_up_hook_pending = false;
    // The game's start-up sets the hook, and when this run will ask where the player is, sends
    // the question at once for the age gate to take up. A simulated run (headless, screenshots)
    // asks no service and takes the path of no location found: the answer would make its
    // results depend on the machine's network, and waiting for it would hold its clock.
    static void ExpectStartUp(bool simulated);

    void start() override;

    void Init();
    void DetermineLocation();
    hw::Routine GetLocationData();
    static int LoadCountrySpecificAge(std::string_view country_code, std::string_view region_code);
    static int LoadMaximumAge();
    void ShowAgeAsk();
    void PressYes();
    void PressNo();

    // Whether the age question is up (the autopilot answers it).
    bool asking() const { return _asking; }
    bool requesting() const { return _requesting; }

    // The question's header at this moment: "Terms & Conditions" from a week after the
    // reference date on, "Privacy Policy" before.
    static std::string AskHeader(std::chrono::system_clock::time_point now);
    // The service's JSON endpoint with its query, or nothing (logged) when the settings are
    // missing or the address is not HTTPS (plain HTTP only to this machine).
    static std::optional<std::string> ServiceUrl();

    static void ResetStatics();

private:
    void ReportCompletion();

    bool _asking = false;
    bool _requesting = false;
};
