/*
 * Holds a shader with one value and one texture slot for each of its properties. Both vectors run
 * parallel to the shader's property list, whatever the property's type, so one index serves all
 * three. The setters and getters find that index through index_of, by name and type together.
 */
#include "engine/render/material.h"

#include <string>

#include "engine/core/log.h"

namespace hw {
namespace {

// The caller dereferences the result without a test, so the fallback shader must be in the
// catalog.
const ShaderInfo* resolve(std::string_view name) {
    if (const ShaderInfo* s = find_shader(name)) return s;
    log::warning("Unknown shader '" + std::string(name) + "'; using " +
                 std::string(shaders::kColorDetailMap));
    return find_shader(shaders::kColorDetailMap);
}

}  // namespace

Material::Material(std::string_view shader_name) : shader_(resolve(shader_name)) {
    for (const ShaderProperty& p : shader_->properties) values_.push_back(p.default_value);
    textures_.resize(shader_->properties.size());
}

void Material::set_shader(std::string_view shader_name) {
    const ShaderInfo* next = resolve(shader_name);
    if (next == shader_) return;
    std::vector<glm::vec4> values;
    std::vector<std::shared_ptr<const Texture>> textures;
    for (const ShaderProperty& p : next->properties) {
        // index_of searches the shader still in shader_, which is why the new lists are built
        // aside and the members replaced only after the loop. A property with the same name but
        // another type counts as new.
        const int old = index_of(p.name, p.type);
        values.push_back(old >= 0 ? values_[static_cast<size_t>(old)] : p.default_value);
        textures.push_back(old >= 0 ? textures_[static_cast<size_t>(old)] : nullptr);
    }
    shader_ = next;
    values_ = std::move(values);
    textures_ = std::move(textures);
}

// Gives -1 both for an unknown name and for a known one of another type.
int Material::index_of(std::string_view name, PropertyType type) const {
    const int i = shader_->property_index(name);
    return i >= 0 && shader_->properties[static_cast<size_t>(i)].type == type ? i : -1;
}

// Ignores the type, so set_color can still return false for a name this reports as present.
bool Material::has_property(std::string_view name) const {
    return shader_->property_index(name) >= 0;
}

bool Material::set_color(std::string_view name, glm::vec4 value) {
    const int i = index_of(name, PropertyType::Color);
    if (i < 0) return false;
    values_[static_cast<size_t>(i)] = value;
    return true;
}

bool Material::set_float(std::string_view name, float value) {
    const int i = index_of(name, PropertyType::Float);
    if (i < 0) return false;
    // A float lives in x of its slot, where get_float reads it.
    values_[static_cast<size_t>(i)] = glm::vec4(value, 0, 0, 0);
    return true;
}

bool Material::set_texture(std::string_view name, std::shared_ptr<const Texture> texture) {
    const int i = index_of(name, PropertyType::Texture);
    if (i < 0) return false;
    // A null texture is accepted and empties the slot.
    textures_[static_cast<size_t>(i)] = std::move(texture);
    return true;
}

glm::vec4 Material::get_color(std::string_view name) const {
    const int i = index_of(name, PropertyType::Color);
    return i >= 0 ? values_[static_cast<size_t>(i)] : glm::vec4(0.0f);
}

float Material::get_float(std::string_view name) const {
    const int i = index_of(name, PropertyType::Float);
    return i >= 0 ? values_[static_cast<size_t>(i)].x : 0.0f;
}

const Texture* Material::get_texture(std::string_view name) const {
    const int i = index_of(name, PropertyType::Texture);
    return i >= 0 ? textures_[static_cast<size_t>(i)].get() : nullptr;
}

}  // namespace hw
