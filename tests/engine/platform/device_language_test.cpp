/*
 * Runs DeviceLanguage() against locale settings given through environment variables and compares
 * the two-letter code it returns. LocaleEnv gives each case an empty locale environment and
 * restores the real one when it goes out of scope.
 */
#include "engine/platform/device_language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace hw {
namespace {

// Sets the locale variables SDL reads and puts them back afterwards.
class LocaleEnv {
public:
    LocaleEnv() {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            // nullopt marks a variable that was not set, which the destructor must unset again
            // rather than set to an empty string.
            saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            ::unsetenv(name);
        }
    }
    ~LocaleEnv() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name, value->c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
    }

private:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(DeviceLanguage, TwoLetterCodeOfThePreferredLocale) {
    const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
        {"LANG", "fr_FR.UTF-8", "fr"},
        {"LANG", "vi_VN", "vi"},
        {"LANGUAGE", "pt_BR:en", "pt"},
        {"LANG", "C", "en"},
        {"LANG", "POSIX", "en"},
        {"LANG", "C.UTF-8", "en"},
        {"LANG", "sv_SE.UTF-8@euro", "sv"},
        {"LANGUAGE", "fil:de_DE", "de"},
    };
    // "C" and "POSIX" name no language and give "en"; in "fil:de_DE" the three-letter code is
    // passed over for "de".
    for (const auto& [var, value, expected] : cases) {
        // Made anew per case, so a LANG from one case cannot decide a later LANGUAGE case.
        LocaleEnv env;
        ::setenv(var, value, 1);
        EXPECT_EQ(DeviceLanguage(), expected) << var << "=" << value;
    }
    LocaleEnv env;
    EXPECT_EQ(DeviceLanguage(), "en");
    // LANG comes first; the list in LANGUAGE follows it.
    ::setenv("LANG", "C.UTF-8", 1);
    ::setenv("LANGUAGE", "es_MX:fr", 1);
    EXPECT_EQ(DeviceLanguage(), "es");
    ::setenv("LANG", "it_IT.UTF-8", 1);
    EXPECT_EQ(DeviceLanguage(), "it");
}

}  // namespace
}  // namespace hw
