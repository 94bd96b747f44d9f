#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A store's name (upper case, as shown) and motto (in double quotes); "?" when unknown.
struct StoreNameAndMotto {
    std::string store_name = "?";
    std::string store_motto = "?";
};

using TextTransform = std::function<std::string(std::string_view)>;

// The store-name list: one line per level, `name: "motto"`.
class StoreNames {
public:
    // "grocery store names-" + the language, English for "" or an unusable value.
    static std::string ResourceName(std::string_view lang);

    // One trimmed line of the list; false when it is not of the form name, colon, quoted motto.
    static bool ParseLine(std::string_view line, std::string& name, std::string& motto);

    // The name and motto of a level from the list's text (nullopt: the resource is missing).
    // translate gives the shown text of an English text, to_upper upper-cases any script.
    static StoreNameAndMotto ForLevel(int level_number,
                                      const std::optional<std::string>& names_text,
                                      const TextTransform& translate,
                                      const TextTransform& to_upper);
};
