/*
 * Works out an SVG's size from the text of its root tag alone, with no XML parser.
 * svg_natural_size cuts out the tag, attribute picks a quoted value from it, length reads one size
 * and number reads one figure at a time. Failure at any step travels up as nullopt, so a half-read
 * size never gets out.
 */
#include "engine/render/svg_size.h"

#include <charconv>
#include <cmath>

namespace hw {
namespace {

// The value of `name="..."` (or single quotes) among the root element's attributes.
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // Whitespace must come before the name and '=' after it, so the "width" inside
        // "stroke-width" is passed over and the search goes on.
        const bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' ||
                                       tag[at - 1] == '\t' || tag[at - 1] == '\r');
        size_t i = at + name.size();
        while (i < tag.size() && tag[i] == ' ') i++;
        if (!starts || i >= tag.size() || tag[i] != '=') continue;
        i++;
        while (i < tag.size() && tag[i] == ' ') i++;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
        const size_t end = tag.find(tag[i], i + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(i + 1, end - i - 1);
    }
    return std::nullopt;
}

// Takes the number off the front of the caller's view, so repeated calls walk a list. from_chars
// also accepts "inf" and "nan", hence the finite check.
std::optional<double> number(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == ',')) text.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return v;
}

std::optional<double> length(std::optional<std::string_view> value) {
    if (!value) return std::nullopt;
    std::string_view text = *value;
    const std::optional<double> v = number(text);
    // "24" and "24px" pass; "100%" and "2em" leave text behind and are refused.
    if (!v || !(text.empty() || text == "px")) return std::nullopt;
    return v;
}

}  // namespace

std::optional<glm::dvec2> svg_natural_size(std::string_view svg) {
    const size_t open = svg.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    const size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = svg.substr(open, close - open);
    std::optional<double> w = length(attribute(tag, "width")), h = length(attribute(tag, "height"));
    // The viewBox counts only when both attributes are absent: width="100%" gives no size even
    // beside a viewBox.
    if ((!w || !h) && !attribute(tag, "width") && !attribute(tag, "height")) {
        if (std::optional<std::string_view> box = attribute(tag, "viewBox")) {
            std::string_view text = *box;
            // Order matters, as each call moves text on: "0 0 24 16" gives x 0, y 0, w 24, h 16.
            const auto x = number(text), y = number(text);
            w = number(text);
            h = number(text);
            if (!x || !y) return std::nullopt;
        }
    }
    if (!w || !h || !(*w > 0) || !(*h > 0)) return std::nullopt;
    return glm::dvec2(*w, *h);
}

}  // namespace hw
