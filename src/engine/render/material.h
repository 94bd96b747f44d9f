#pragma once
#include <glm/vec4.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/shader_catalog.h"

namespace hw {

class Texture;

// A shader and the values of its named properties. A plain value type: copying gives an
// independent material, so every object can own and recolour its own copy. Setting a property
// the shader lacks does nothing and returns false.
class Material {
public:
    // An unknown shader name is logged and replaced by "Custom/ColorDetailMap".
    explicit Material(std::string_view shader_name = shaders::kColorDetailMap);

    const ShaderInfo& shader() const { return *shader_; }
    const std::string& shader_name() const { return shader_->name; }
    // Switches shader; properties both shaders have keep their values, new ones take defaults.
    void set_shader(std::string_view shader_name);

    bool has_property(std::string_view name) const;
    bool set_color(std::string_view name, glm::vec4 value);
    bool set_float(std::string_view name, float value);
    bool set_texture(std::string_view name, std::shared_ptr<const Texture> texture);
    // Missing properties read as zero / no texture.
    glm::vec4 get_color(std::string_view name) const;
    float get_float(std::string_view name) const;
    const Texture* get_texture(std::string_view name) const;

    // Values by property index of shader().properties.
    const std::vector<glm::vec4>& values() const { return values_; }
    const std::vector<std::shared_ptr<const Texture>>& textures() const { return textures_; }

private:
    int index_of(std::string_view name, PropertyType type) const;

    const ShaderInfo* shader_;
    std::vector<glm::vec4> values_;
    std::vector<std::shared_ptr<const Texture>> textures_;
};

}  // namespace hw
