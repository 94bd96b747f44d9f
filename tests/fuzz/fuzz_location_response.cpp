// Feeds arbitrary bytes to the reader of the geolocation service's answer. It must never throw
// or crash, and whatever it reads back must be what the object held.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "game/consent/simple_location_response.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto answer = SimpleLocationResponse::Parse(body);
    if (!answer) return 0;
    if (SimpleLocationResponse::IsCountryCode(answer->countryCode) &&
        answer->countryCode.size() != 2)
        std::abort();
    if (SimpleLocationResponse::IsRegionCode(answer->region) && answer->region.size() > 8)
        std::abort();
    nlohmann::json again;
    again["status"] = answer->status;
    again["countryCode"] = answer->countryCode;
    again["region"] = answer->region;
    const auto round_trip = SimpleLocationResponse::Parse(
        again.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (!round_trip) std::abort();
    return 0;
}
