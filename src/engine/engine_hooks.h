#pragma once

namespace hw {

class Engine;

// Plugs the engine's services (asset completions, and later input, animation and UI) into the
// loop of a freshly made engine. Every run and every harness calls it once per engine.
void install_engine_hooks(Engine& engine);

}  // namespace hw
