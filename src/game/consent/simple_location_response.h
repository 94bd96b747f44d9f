#pragma once
#include <optional>
#include <string>
#include <string_view>

// The geolocation service's JSON answer: {"status": ..., "countryCode": ..., "region": ...}.
struct SimpleLocationResponse {
    std::string status, countryCode, region;

    // Nothing unless the body is one JSON object; members that are missing or not strings stay
    // empty, others are ignored.
    static std::optional<SimpleLocationResponse> Parse(std::string_view body);

    // A country code is two capital letters; a region code up to eight letters and digits
    // (empty where the service knows none). Anything else is not taken as a place.
    static bool IsCountryCode(std::string_view code);
    static bool IsRegionCode(std::string_view code);
};
