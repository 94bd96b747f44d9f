/*
 * Reads the geolocation answer and checks the form of place codes; Parse does not run the checks,
 * so its result may hold codes that fail them.
 */
#include "game/consent/simple_location_response.h"

#include <nlohmann/json.hpp>

std::optional<SimpleLocationResponse> SimpleLocationResponse::Parse(std::string_view body) {
    // With exceptions off, bad JSON gives a discarded value, which fails the object test below.
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    SimpleLocationResponse r;
    auto read = [&](const char* name, std::string& out) {
        const auto it = j.find(name);
        if (it != j.end() && it->is_string()) out = it->get<std::string>();
    };
    read("status", r.status);
    read("countryCode", r.countryCode);
    read("region", r.region);
    return r;
}

bool SimpleLocationResponse::IsCountryCode(std::string_view code) {
    return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

bool SimpleLocationResponse::IsRegionCode(std::string_view code) {
    if (code.size() > 8) return false;
    // "ENG" passes, "a-1" fails at the hyphen, and empty text skips the loop.
    for (char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}
