/*
 * Grows the material list on demand and carries hit_red_ between an animation clip and the
 * materials.
 */
#include "engine/render/mesh_renderer.h"

namespace hw {

Material& MeshRenderer::material(size_t i) {
    // Growing can move the array, which invalidates references returned by earlier calls.
    if (materials.size() <= i) materials.resize(i + 1);
    return materials[i];
}

void MeshRenderer::set_color_all(std::string_view property, glm::vec4 color) {
    for (Material& m : materials) m.set_color(property, color);
}

float* MeshRenderer::anim_property(std::string_view name) {
    if (name != "_HitRed") return nullptr;
    hit_red_ = materials.empty() ? 0.0f : materials[0].get_float("_HitRed");
    return &hit_red_;
}

void MeshRenderer::on_anim_properties_written() {
    for (Material& m : materials) m.set_float("_HitRed", hit_red_);
}

}  // namespace hw
