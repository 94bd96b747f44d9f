#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/ui/pointer_handlers.h"
#include "game/shop/equipment_key.h"

namespace hw {
class GameObject;
class RectTransform;
class Selectable;
}  // namespace hw
class UpgradeNib;

// The horizontal list of item tiles: a strip moved by drags, the wheel and the focus, coasting
// after a flick; only the tiles near the visible window exist.
class UpgradeScroller : public hw::ComponentOf<UpgradeScroller>,
                        public hw::HasInstance<UpgradeScroller>,
                        public hw::DragHandler,
                        public hw::ScrollHandler {
public:
    float nibWidth = 180, nibHeight = 279;
    int extraBuffer = 2;
    float dragDampening = 0.98f;
    float maxSpeed = 2000;
    // UI units of velocity one wheel notch gives.
    float wheelSpeed = 1400;

    hw::RectTransform *maskRect = nullptr, *scrollerRect = nullptr;
    std::shared_ptr<const hw::GameObject> nibTemplate;

    std::vector<equipment_key> keys;
    std::map<int, UpgradeNib*> _nibInstances;
    int _visibleCount = 0, _startIndex = 0, _endIndex = -1;
    bool _isDragging = false;
    float _scrollVelocity = 0;
    float _lastDragPositionLocal = 0;
    bool _active = false;

    void InitScrollRegion(const std::vector<equipment_key>& keys_, glm::vec2 initialScrollPos = {});
    void PauseScrollRegion();
    glm::vec2 GetCurrentScrollPos() const;
    // Moves the strip so that tile i and its neighbours are inside the window.
    void ScrollToShow(int i);
    // Gives the keyboard focus to the leftmost tile inside the window.
    void FocusFirstVisible();
    // Tiles made since the list was filled, for the recycling checks.
    int nibs_created() const { return nibs_created_; }

    void update() override;
    void on_begin_drag(const hw::PointerEvent& e) override;
    void on_drag(const hw::PointerEvent& e) override;
    void on_end_drag(const hw::PointerEvent& e) override;
    void on_scroll(const hw::PointerEvent& e) override;

private:
    float MaskWidth() const;
    void Clamp();
    void UpdateVisibleNibs();
    void CreateNib(int i);
    void DestroyNib(int i);
    void FollowFocus();

    int nibs_created_ = 0;
    const hw::Selectable* last_focus_ = nullptr;
};
