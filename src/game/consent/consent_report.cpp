/*
 * Copies the stored consent values into the report and only reads the prefs, so text values that
 * were never stored show as "unanswered" or "N/A".
 */
#include "game/consent/consent_report.h"

#include <nlohmann/json.hpp>

#include "engine/platform/player_prefs.h"

void AddConsentReport(nlohmann::json& report) {
    const hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
    report["age_gate"] = prefs.GetString("age_gate", "unanswered");
    report["age_gate_min_age"] = prefs.GetInt("age_gate_min_age");
    report["country_code"] = prefs.GetString("country_code", "N/A");
    report["region"] = prefs.GetString("region", "N/A");
    report["terms_accepted"] = prefs.GetInt("terms_accepted");
}
