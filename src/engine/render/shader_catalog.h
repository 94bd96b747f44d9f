#pragma once
#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

enum class PropertyType { Color, Float, Texture };

// A material property a shader reads. Instanced properties travel with each instance (so
// objects that differ only in them still draw together): `instance_slot` is the colour
// channel 0..4 for colours, the float lane 0..7 for floats, -1 for per-batch uniforms.
struct ShaderProperty {
    std::string name;
    PropertyType type;
    glm::vec4 default_value{0.0f};  // floats use x; textures default to white
    int instance_slot = -1;
};

enum class BlendMode { Opaque, Alpha };

struct ShaderInfo {
    std::string name;
    std::string program;  // GLSL program in the shader sources
    BlendMode blend = BlendMode::Opaque;
    bool cull_back_faces = true;
    std::vector<ShaderProperty> properties;

    int property_index(std::string_view property) const;
};

// Shader names of the game's materials and what their properties mean:
// - ColorDetailMap: lit; each vertex's colour slot 1..5 takes "_Col1".."_Col5" times the
//   vertex colour (slot 0: the vertex colour alone). "_HitRed" 0..1 tints the whole object red.
// - ColorDetailMapGold: the same, and slots whose "_GoldN" is 1 show the shiny finish: a
//   gradient of "_Gradient0".."_Gradient2" picked by the reflected view direction, pulled
//   toward "_BlendCol" by its alpha, with a hard highlight (gold, diamond, chaos differ only
//   by their colours).
// - UnlitTransparent (decals such as eyes and mouths): "_MainTex" times "_Color" times "_Col1",
//   alpha blended, not lit; the ColorsGold variant shows the finish where "_Gold1" is 1.
// - LayeredColor (the tornado boss): lit; slots 1..3 take "_Layer0Color".."_Layer2Color".
// - LitTexture (scenery): lit "_MainTex" times "_Color".
// - Line: "_MainTex" tiles along the line, shifted by "_OffsetX", times "_Color".
// - Particle: "_MainTex" (a soft dot when unset) times the particle colour times "_Color".
namespace shaders {
inline constexpr std::string_view kColorDetailMap = "Custom/ColorDetailMap";
inline constexpr std::string_view kColorDetailMapGold = "Custom/ColorDetailMapGold";
inline constexpr std::string_view kUnlitTransparent = "Custom/UnlitTransparent";
inline constexpr std::string_view kUnlitTransparentColorsGold = "Custom/UnlitTransparentColorsGold";
inline constexpr std::string_view kLitTexture = "Custom/LitTexture";
inline constexpr std::string_view kLayeredColor = "Custom/LayeredColor";
inline constexpr std::string_view kLine = "Custom/Line";
inline constexpr std::string_view kParticle = "Custom/Particle";
}  // namespace shaders

// nullptr for an unknown name.
const ShaderInfo* find_shader(std::string_view name);
std::span<const ShaderInfo> all_shaders();

}  // namespace hw
