#pragma once
#include "engine/core/component.h"

namespace hw {
class GameObject;
class Text;
}  // namespace hw

// A banner at the top of the screen, shown once when saving the player's progress starts to
// fail (an unwritable data folder), so that the player is not left believing it is kept. It
// never blocks input; the log has the reason.
class SaveNotice : public hw::ComponentOf<SaveNotice> {
public:
    static constexpr float kShownSeconds = 8.0f;
    // translate-keys: persistent
    static constexpr const char* kText =
        "Your progress cannot be saved: the game's data folder cannot be written.";

    hw::GameObject* banner = nullptr;  // shown and hidden
    hw::Text* text = nullptr;

    void update() override;

private:
    hw::Routine HideLater();
};
