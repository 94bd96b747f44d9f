/*
 * Surrounds its object with spinning pieces of debris. Init spawns them as children on a ring and
 * records each piece's speeds and axis in _debris; update then turns each recorded piece about the
 * object's current position. Until Init has run the list is empty and update moves nothing.
 */
#include "game/boss/tornado_debris_controller.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/random.h"
#include "engine/render/mesh_renderer.h"

namespace {

glm::vec3 RandomUnitVector() {
    // Rejection sampling keeps the directions even over the sphere.
    for (;;) {
        const glm::vec3 v(hw::Random::Range(-1.0f, 1.0f), hw::Random::Range(-1.0f, 1.0f),
                          hw::Random::Range(-1.0f, 1.0f));
        const float len = glm::length(v);
        // Points in the cube's corners are drawn again, such as (0.9, 0.9, 0.9) with length 1.56;
        // keeping them would favour the diagonals. Very short vectors are refused too, as dividing
        // by a length near zero is unreliable.
        if (len > 1e-3f && len <= 1.0f) return v / len;
    }
}

void Tint(hw::GameObject* model, glm::vec4 colour) {
    if (!model) return;
    for (hw::MeshRenderer* r : model->get_components_in_children<hw::MeshRenderer>())
        for (hw::Material& m : r->materials) m.set_color("_Col1", colour);
}

}  // namespace

void TornadoDebrisController::Init(glm::vec4 col0, glm::vec4, glm::vec4 col2) {
    if (!debrisPrefab) {
        hw::log::error("TornadoDebrisController: No debris prefab assigned!");
        // Without a prefab there is nothing to turn, so the component switches itself off.
        set_enabled(false);
        return;
    }
    const glm::vec3 centre = game_object().position();
    for (int i = 0; i < debrisCount; i++) {
        hw::GameObject* piece = scene()->instantiate(*debrisPrefab, &game_object());
        piece->set_local_scale(glm::vec3(hw::Random::Range(minScale, maxScale)));
        const float a = glm::radians(hw::Random::Range(0.0f, 360.0f));
        const float h = hw::Random::Range(minHeight, maxHeight);
        piece->set_position(centre +
                            glm::vec3(orbitRadius * std::cos(a), h, orbitRadius * std::sin(a)));
        float orbit = hw::Random::Range(minOrbitSpeed, maxOrbitSpeed);
        // About half the pieces orbit the other way.
        if (hw::Random::Value() < 0.5f) orbit = -orbit;
        const glm::vec3 axis = RandomUnitVector();
        const float spin = hw::Random::Range(minSpinSpeed, maxSpinSpeed);
        // Roughly one piece in three takes col0 and the rest col2.
        Tint(piece->find("Model"), hw::Random::Value() < 0.333f ? col0 : col2);
        _debris.push_back({piece, orbit, axis, spin});
    }
}

void TornadoDebrisController::update() {
    const float dt = static_cast<float>(hw::Time::delta_time());
    const glm::vec3 centre = game_object().position();
    for (const DebrisInfo& d : _debris) {
        // Speeds are in degrees per second: 120 over a 0.02 second frame turns a piece by 2.4
        // degrees. Turning about the y axis keeps its height and its distance from the centre.
        const glm::quat turn = glm::angleAxis(glm::radians(d.orbitSpeed * dt), glm::vec3(0, 1, 0));
        d.tf->set_position(centre + turn * (d.tf->position() - centre));
        // The piece first turns with its orbit, then tumbles about an axis fixed in its own space,
        // so that axis is carried round with it.
        d.tf->set_rotation(turn * d.tf->rotation());
        d.tf->rotate(d.spinAxis, d.spinSpeed * dt, hw::Space::Self);
    }
}
