#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace hw {

// Opens a web address in the device's browser. Only http:// and https:// addresses without
// blanks or control characters are passed on; anything else is refused with a warning.
bool OpenUrl(std::string_view url);

// Replaces the browser (scene tests record the addresses opened); an empty function restores it.
void set_url_opener(std::function<bool(const std::string&)> opener);

}  // namespace hw
