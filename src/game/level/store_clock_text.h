#pragma once
#include <string>
#include <string_view>

// The texts of the store's clocks, from their numbers and the language code alone.
class StoreClockText {
public:
    // The store clock's label for the seconds left: m:ss, "0:00" once time is up.
    static std::string Remaining(int seconds);
    // "0.0000"-style text of a number with exactly four decimals (the opening countdown).
    static std::string FourDecimals(float value);
    // The intro clock just before opening and at opening, with its colon lit (`on`) or not.
    static std::string SixAm(std::string_view lang, bool on);
    static std::string SevenAm(std::string_view lang, bool on);
};
