#pragma once
#include <memory>
#include <vector>

#include "engine/anim/animatable.h"
#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace hw {

// Draws a mesh at its object's place: sub-mesh i with material i. The mesh is shared between
// copies (so their draws batch); every object owns its materials.
class MeshRenderer : public ComponentOf<MeshRenderer>, public Animatable {
public:
    std::shared_ptr<const Mesh> mesh;
    std::vector<Material> materials;

    Material& material(size_t i = 0);
    // Sets a colour on every material that has the property (a whole-object recolour).
    void set_color_all(std::string_view property, glm::vec4 color);

    // "_HitRed" is animatable, so clips can flash a character red.
    float* anim_property(std::string_view name) override;
    void on_anim_properties_written() override;

private:
    float hit_red_ = 0;
};

}  // namespace hw
