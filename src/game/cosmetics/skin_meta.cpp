/*
 * Turns the text of an item's metadata file into a SkinMeta in a single pass over its lines. A
 * bracketed line ends the open variant and may begin another, so the same key, such as rarity,
 * goes to the item or to a variant depending on the section above it. Finished variants gather in
 * a map by section number and leave it in that order at the end.
 */
#include "game/cosmetics/skin_meta.h"

#include <map>

#include "game/cosmetics/cosmetics_text.h"

using cosmetics_text::ToLowerAscii;
using cosmetics_text::Trim;

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The number of a "variant N" section name, or nothing for any other name.
std::optional<int> VariantNumber(std::string_view name) {
    // A name shorter than seven characters fails this comparison, so the substr(7) below cannot
    // start past the end and throw.
    if (ToLowerAscii(name.substr(0, 7)) != "variant") return std::nullopt;
    return cosmetics_text::ParseInt32(Trim(name.substr(7)));
}

std::string LanguageSuffix(std::string_view lang) {
    if (lang.empty() || lang == "english") return "";
    return "_" + std::string(lang);
}

void ReadVariantKey(VariantMeta& v, const std::string& key, std::string_view value,
                    const std::string& name_key) {
    if (key == name_key) {
        v.Name = std::string(value);
    } else if (key == "rarity") {
        v.Rarity = std::string(value);
    } else if (key.size() == 4 && key.compare(0, 3, "col") == 0 && key[3] >= '1' && key[3] <= '5') {
        // The key's digit counts from 1 and the arrays from 0, so col3 fills slot 2.
        const int slot = key[3] - '1';
        const std::string word = ToLowerAscii(value);
        // A finish word sets only its flag and leaves the slot's colour at transparent black
        // unless another line gives one. Text that is neither a finish nor a colour changes
        // nothing.
        if (word == "gold") {
            v.IsGold[slot] = true;
        } else if (word == "diamond") {
            v.IsDiamond[slot] = true;
        } else if (word == "chaos") {
            v.IsChaos[slot] = true;
        } else if (word == "chaos_lite") {
            v.IsChaosLite[slot] = true;
        } else if (std::optional<glm::vec4> c = ParseHtmlColor(value)) {
            v.Colors[slot] = *c;
        }
    }
}

}  // namespace

std::optional<glm::vec4> ParseHtmlColor(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    const std::string_view hex = text.substr(1);
    const size_t n = hex.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    std::array<int, 8> d{};
    for (size_t i = 0; i < n; i++) {
        d[i] = HexDigit(hex[i]);
        if (d[i] < 0) return std::nullopt;
    }
    const bool shortForm = n <= 4;
    const size_t channels = shortForm ? n : n / 2;
    // Alpha starts at 1, so the forms without an alpha channel come out opaque.
    glm::vec4 c{0, 0, 0, 1};
    for (size_t k = 0; k < channels; k++) {
        // One digit times 17 equals that digit written twice, so #F80 and #FF8800 both give 255,
        // 136 and 0.
        const int byte = shortForm ? d[k] * 17 : d[2 * k] * 16 + d[2 * k + 1];
        c[static_cast<glm::length_t>(k)] = static_cast<float>(byte) / 255.0f;
    }
    return c;
}

SkinMeta ParseSkinMetadata(std::string_view contents, std::string_view lang) {
    const std::string suffix = LanguageSuffix(lang);
    const std::string fullname_key = "fullname" + suffix;
    const std::string name_key = "name" + suffix;

    SkinMeta meta;
    std::map<int, VariantMeta> numbered;
    std::optional<VariantMeta> current;
    int current_number = -1;
    const auto close_variant = [&] {
        // A repeated section number replaces the earlier section, and a negative one is dropped
        // here.
        if (current && current_number >= 0) numbered.insert_or_assign(current_number, *current);
        current.reset();
        current_number = -1;
    };

    for (std::string_view raw : cosmetics_text::Lines(contents)) {
        const std::string_view line = Trim(raw);
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            close_variant();
            const std::string_view name = Trim(line.substr(1, line.size() - 2));
            if (std::optional<int> n = VariantNumber(name)) {
                current = VariantMeta{};
                current->Id = std::string(name);
                current_number = *n;
            }
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string key = ToLowerAscii(Trim(line.substr(0, colon)));
        const std::string_view value = Trim(line.substr(colon + 1));
        if (current) {
            ReadVariantKey(*current, key, value, name_key);
        } else if (key == fullname_key) {
            meta.FullName = std::string(value);
        } else if (key == "rarity") {
            meta.Rarity = std::string(value);
        }
    }
    close_variant();
    // Gaps in the numbering close up: sections 5 and 2 become variant ids 1 and 0, wherever they
    // stood in the file.
    for (auto& [n, v] : numbered) meta.Variants.push_back(std::move(v));
    return meta;
}
