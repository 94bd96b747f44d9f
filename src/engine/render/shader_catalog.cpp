/*
 * Builds the list of material shaders once, each with its GLSL program, blending, culling and
 * properties, and answers lookups by name from it. The slot numbers given here must agree with the
 * mesh vertex shader, which reads colours from i_c0 to i_c4 and floats from i_f0 and i_f1. Two
 * shaders may share one program and differ only in the property names that feed its slots.
 */
#include "engine/render/shader_catalog.h"

namespace hw {
namespace {

constexpr glm::vec4 kWhite{1.0f};

// Float lane 0 belongs to the hit flash, so "_Gold1" to "_Gold5" take lanes 1 to 5, while "_Col1"
// to "_Col5" start at channel 0. For slot 3 the vertex shader therefore reads i_c2 and i_f0.w.
std::vector<ShaderProperty> color_slot_properties() {
    std::vector<ShaderProperty> p;
    for (int k = 1; k <= 5; k++)
        p.push_back({"_Col" + std::to_string(k), PropertyType::Color, kWhite, k - 1});
    for (int k = 1; k <= 5; k++)
        p.push_back({"_Gold" + std::to_string(k), PropertyType::Float, {}, k});
    p.push_back({"_HitRed", PropertyType::Float, {}, 0});
    for (int k = 0; k <= 2; k++)
        p.push_back({"_Gradient" + std::to_string(k), PropertyType::Color, kWhite});
    // Alpha 0 makes the pull toward this colour nothing until a material sets it.
    p.push_back({"_BlendCol", PropertyType::Color, {1, 1, 1, 0}});
    return p;
}

// A decal multiplies two instance colours, so "_Color" holds channel 0 here and "_Col1" moves to
// channel 1.
std::vector<ShaderProperty> decal_properties() {
    return {
        {"_MainTex", PropertyType::Texture, kWhite},
        {"_Color", PropertyType::Color, kWhite, 0},
        {"_Col1", PropertyType::Color, kWhite, 1},
        {"_Gold1", PropertyType::Float, {}, 1},
        {"_HitRed", PropertyType::Float, {}, 0},
        {"_Gradient0", PropertyType::Color, kWhite},
        {"_Gradient1", PropertyType::Color, kWhite},
        {"_Gradient2", PropertyType::Color, kWhite},
        {"_BlendCol", PropertyType::Color, {1, 1, 1, 0}},
    };
}

std::vector<ShaderInfo> make_catalog() {
    std::vector<ShaderInfo> c;
    c.push_back({std::string(shaders::kColorDetailMap), "color_detail", BlendMode::Opaque, true,
                 color_slot_properties()});
    c.push_back({std::string(shaders::kColorDetailMapGold), "color_detail_gold", BlendMode::Opaque,
                 true, color_slot_properties()});
    c.push_back({std::string(shaders::kUnlitTransparent), "unlit_decal", BlendMode::Alpha, false,
                 decal_properties()});
    c.push_back({std::string(shaders::kUnlitTransparentColorsGold), "unlit_decal_gold",
                 BlendMode::Alpha, false, decal_properties()});
    c.push_back({std::string(shaders::kLitTexture),
                 "lit_texture",
                 BlendMode::Opaque,
                 true,
                 {{"_Color", PropertyType::Color, kWhite, 0},
                  {"_MainTex", PropertyType::Texture, kWhite},
                  {"_HitRed", PropertyType::Float, {}, 0}}});
    // Same program as the colour-slot shader: slots 1..3 take the three layer colours.
    c.push_back({std::string(shaders::kLayeredColor),
                 "color_detail",
                 BlendMode::Opaque,
                 true,
                 {{"_Layer0Color", PropertyType::Color, kWhite, 0},
                  {"_Layer1Color", PropertyType::Color, kWhite, 1},
                  {"_Layer2Color", PropertyType::Color, kWhite, 2},
                  {"_HitRed", PropertyType::Float, {}, 0}}});
    // No slots are given, so these stay at -1 and are uniforms: lines that differ in "_OffsetX"
    // cannot share a batch.
    c.push_back({std::string(shaders::kLine),
                 "line",
                 BlendMode::Alpha,
                 false,
                 {{"_Color", PropertyType::Color, kWhite},
                  {"_MainTex", PropertyType::Texture, kWhite},
                  {"_OffsetX", PropertyType::Float, {}}}});
    c.push_back(
        {std::string(shaders::kParticle),
         "particle",
         BlendMode::Alpha,
         false,
         {{"_Color", PropertyType::Color, kWhite}, {"_MainTex", PropertyType::Texture, kWhite}}});
    return c;
}

// Built on the first call and never changed after, so pointers and spans into it stay valid while
// the program runs.
const std::vector<ShaderInfo>& catalog() {
    static const std::vector<ShaderInfo> c = make_catalog();
    return c;
}

}  // namespace

// Gives the position in `properties`, not the instance slot; -1 when the shader has no such
// property.
int ShaderInfo::property_index(std::string_view property) const {
    for (size_t i = 0; i < properties.size(); i++)
        if (properties[i].name == property) return static_cast<int>(i);
    return -1;
}

const ShaderInfo* find_shader(std::string_view name) {
    for (const ShaderInfo& s : catalog())
        if (s.name == name) return &s;
    return nullptr;
}

std::span<const ShaderInfo> all_shaders() {
    return catalog();
}

}  // namespace hw
