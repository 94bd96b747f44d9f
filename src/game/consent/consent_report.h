#pragma once
#include <nlohmann/json_fwd.hpp>

// --report: the age gate's outcome as members of the report line: "age_gate" (answer or
// "unanswered"), "age_gate_min_age", "country_code", "region" and "terms_accepted".
void AddConsentReport(nlohmann::json& report);
