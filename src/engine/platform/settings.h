#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hw {

// Deployment settings (service and web page addresses, access keys, the debug tap count) from
// the text resource "settings": key=value lines, '#' starts a comment line, blanks around keys
// and values are dropped, a later line wins. Values are never logged: some are secrets.
class Settings {
public:
    using Table = std::map<std::string, std::string, std::less<>>;

    // Nothing (with a warning naming the key) when the setting is missing.
    static std::optional<std::string> Get(std::string_view key);
    // Nothing (with a warning) when missing or not a whole integer.
    static std::optional<int> GetInt(std::string_view key);

    // Forgets the loaded table; the next Get reads the resource again.
    static void Reset();

    static Table Parse(std::string_view text);
};

}  // namespace hw
