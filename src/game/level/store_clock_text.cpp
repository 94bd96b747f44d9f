/*
 * Formats the store's clock texts without keeping any state: numbers are converted directly, and
 * the intro clock picks one of four fixed forms per language.
 */
#include "game/level/store_clock_text.h"

#include <algorithm>
#include <charconv>

namespace {

struct ClockForms {
    const char* six_on;
    const char* six_off;
    const char* seven_on;
    const char* seven_off;
};

// Where the lit and unlit forms are equal, as in French, the clock does not blink. An unlisted
// language gets the lit English form for both.
ClockForms ClockFormsFor(std::string_view lang) {
    if (lang.empty() || lang == "english" || lang == "spanish")
        return {"5:59am", "5 59am", "6:00am", "6 00am"};
    if (lang == "french") return {"5h59", "5h59", "6h00", "6h00"};
    if (lang == "indonesian") return {"5.59", "5 59", "6.00", "6 00"};
    if (lang == "portuguese" || lang == "italian" || lang == "vietnamese")
        return {"5:59", "5 59", "6:00", "6 00"};
    return {"5:59am", "5:59am", "6:00am", "6:00am"};
}

}  // namespace

std::string StoreClockText::FourDecimals(float value) {
    // The longest float needs a sign, 39 digits, a point and 4 decimals, 45 characters, so the
    // conversion always fits.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 4);
    return std::string(buf, r.ptr);
}

std::string StoreClockText::Remaining(int seconds) {
    // Negative time counts as 0; 125 seconds give 2 minutes and 5 left over, shown as "2:05".
    const int left = std::max(seconds, 0);
    const int minutes = left / 60;
    const int rest = left - 60 * minutes;
    return std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

std::string StoreClockText::SixAm(std::string_view lang, bool on) {
    const ClockForms f = ClockFormsFor(lang);
    return on ? f.six_on : f.six_off;
}

std::string StoreClockText::SevenAm(std::string_view lang, bool on) {
    const ClockForms f = ClockFormsFor(lang);
    return on ? f.seven_on : f.seven_off;
}
