#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/component.h"

// Junk orbiting the Turd-nado: spawned once by Init, then every frame each piece swings about
// the tornado's vertical axis and tumbles about its own axis.
class TornadoDebrisController : public hw::ComponentOf<TornadoDebrisController> {
public:
    struct DebrisInfo {
        hw::GameObject* tf;
        float orbitSpeed;
        glm::vec3 spinAxis;
        float spinSpeed;
    };

    std::shared_ptr<const hw::GameObject> debrisPrefab;
    int debrisCount = 20;
    float minScale = 0.5f, maxScale = 1.5f;
    float orbitRadius = 5;
    float minOrbitSpeed = 30, maxOrbitSpeed = 120;
    float minHeight = 0, maxHeight = 5;
    float minSpinSpeed = 180, maxSpinSpeed = 720;
    std::vector<DebrisInfo> _debris;

    void Init(glm::vec4 col0, glm::vec4 col1, glm::vec4 col2);
    void update() override;
};
