#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Reads a text resource by name; nullopt when there is none.
using TextResourceReader = std::function<std::optional<std::string>(const std::string& name)>;

// Lore texts: one resource per lore number, one section per language opened by "[language]".
class LoreText {
public:
    // The text of one language, English when that language has no (or an empty) section; ""
    // when the resource or its English section is missing (logged).
    static std::string GetLore(int loreId, std::string_view language,
                               const TextResourceReader& read);

    // The trimmed text after the first "[language]" tag (any letter case) up to the next tag
    // of word characters in brackets or the end; nullopt when the tag is absent.
    static std::optional<std::string> ParseSection(std::string_view fullText,
                                                   std::string_view language);
};
