#pragma once
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Rich-text markup parsed into styled code points. Tags (names case-insensitive):
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=#RGB> <color=#RGBA> <color="#..."> <color=red>
//   <#RRGGBB> ... </color>           colour, nested; black blue green orange purple red white
//   yellow <b></b> <i></i> <u></u> <s></s>  bold, italic, underline, strike-through (nest by count)
//   <link> <link="id"> <link=id> ... </link>       a clickable span carrying its id text
//   <sprite="sheet" name="sprite"> <sprite="sheet" index=3> <sprite name="x"> <sprite=3>
//                                    an inline picture from a named sprite sheet
//   <br>                             line break
//   <noparse>...</noparse>           everything inside is plain text
// Anything else that looks like a tag, and a tag with a bad value, stays in the text as written.
namespace hw {

inline constexpr char32_t object_replacement_character = 0xFFFC;

struct RichChar {
    char32_t code_point = 0;         // object_replacement_character for an inline sprite
    int sprite = -1;                 // index into RichText::sprites
    int link = -1;                   // index into RichText::links
    std::optional<glm::vec4> color;  // none: the text's own colour
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
};

struct RichLink {
    std::string id;
};

struct RichSprite {
    std::string sheet;  // empty: the default sheet
    std::string name;   // empty: chosen by index
    int index = -1;
};

struct RichText {
    std::vector<RichChar> chars;
    std::vector<RichLink> links;  // in order of appearance; one per <link> tag
    std::vector<RichSprite> sprites;

    // The text without tags and without inline sprites, as UTF-8.
    std::string plain_text() const;
};

RichText parse_rich_text(std::string_view markup);
std::string strip_rich_text_tags(std::string_view markup);

// "#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" or a colour name, as 0..1 floats.
std::optional<glm::vec4> parse_rich_text_color(std::string_view value);

}  // namespace hw
