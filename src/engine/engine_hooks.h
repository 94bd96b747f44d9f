#pragma once

namespace hw {

class Engine;

// Plugs the engine's services (asset completions, and later input, animation and UI) into the
// loop of a freshly made engine. Every run and every harness calls it once per engine.
void install_engine_hooks(Engine& engine);
// Feeds the interface from the engine's input every frame (part of the hooks above).
void install_ui_input_source();

}  // namespace hw
