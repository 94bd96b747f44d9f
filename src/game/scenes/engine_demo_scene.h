#pragma once

namespace hw {
class Scene;
}

// A showcase of the engine: tiles, boxes, a figure, a line, particles, rich text and a sound.
void BuildEngineDemoScene(hw::Scene& scene);
