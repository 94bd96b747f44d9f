#pragma once
#include <string>

namespace hw {

// The device's preferred language as a lower-case two-letter code ("fr", "vi"); "en" when the
// system names none.
std::string DeviceLanguage();

}  // namespace hw
