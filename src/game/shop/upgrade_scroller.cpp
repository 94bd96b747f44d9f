/*
 * Keeps a long row of item tiles scrollable while building just those near the window. The strip's
 * x offset is the shared state: drags, coasting and focus moves change it, Clamp brings it back
 * into range, and UpdateVisibleNibs then makes and destroys tiles to match. Offsets are zero at
 * the start of the list and negative further along. InitScrollRegion must run before input has an
 * effect, and PauseScrollRegion ends that.
 */
#include "game/shop/upgrade_scroller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/shop/shop_control.h"
#include "game/shop/upgrade_nib.h"

float UpgradeScroller::MaskWidth() const {
    return maskRect ? maskRect->size().x : 0.0f;
}

// Clears the old list before copying the new one, so keys_ must not be the scroller's own keys. An
// empty list leaves the scroller inactive.
void UpgradeScroller::InitScrollRegion(const std::vector<equipment_key>& keys_,
                                       glm::vec2 initialScrollPos) {
    PauseScrollRegion();
    if (keys_.empty()) return;
    keys = keys_;
    _active = true;
    nibs_created_ = 0;
    _visibleCount = static_cast<int>(std::ceil(MaskWidth() / nibWidth));
    _startIndex = 0;
    // A 900 wide mask with 180 wide tiles shows 5, so with a buffer of 2 the first pass makes
    // tiles 0 to 7, or fewer if the list is shorter.
    _endIndex = std::min(_visibleCount + extraBuffer, static_cast<int>(keys.size()) - 1);
    if (scrollerRect) scrollerRect->anchored_position = initialScrollPos;
    for (int i = 0; i <= _endIndex; i++) CreateNib(i);
    Clamp();
    UpdateVisibleNibs();
}

// Also resets the offset, so a caller that wants to come back to the same place must read
// GetCurrentScrollPos first.
void UpgradeScroller::PauseScrollRegion() {
    _active = false;
    _isDragging = false;
    _scrollVelocity = 0;
    for (auto& [i, nib] : _nibInstances)
        if (scene()) scene()->destroy(&nib->game_object());
    _nibInstances.clear();
    if (scrollerRect) scrollerRect->anchored_position = {0, 0};
    keys.clear();
}

glm::vec2 UpgradeScroller::GetCurrentScrollPos() const {
    return scrollerRect ? scrollerRect->anchored_position : glm::vec2(0.0f);
}

void UpgradeScroller::CreateNib(int i) {
    if (i < 0 || i >= static_cast<int>(keys.size()) || !nibTemplate || !scrollerRect || !scene())
        return;
    hw::GameObject* o = scene()->instantiate(*nibTemplate, &scrollerRect->game_object());
    o->set_name("Nib-" + std::to_string(i));
    if (auto* rt = o->get_component<hw::RectTransform>()) {
        // Tile i covers i to i + 1 tile widths and is placed by its middle: at width 180, tile 3
        // sits at 630. The visibility sums rely on this layout.
        rt->anchored_position = {nibWidth * 0.5f + nibWidth * static_cast<float>(i), 0.0f};
        rt->set_size({nibWidth, nibHeight});
    }
    auto* nib = o->get_component<UpgradeNib>();
    if (!nib) return;
    // Registered before InitForList, which calls into the shop, so the tile is already in the map
    // by then.
    _nibInstances[i] = nib;
    nibs_created_++;
    const ShopControl* shop = ShopControl::Instance;
    const equipment_key& k = keys[static_cast<size_t>(i)];
    nib->InitForList(k.base_prefab, k.variant, shop ? shop->curr_folder : std::string());
}

void UpgradeScroller::DestroyNib(int i) {
    auto it = _nibInstances.find(i);
    if (it == _nibInstances.end()) return;
    // The focus stays in the list when its tile goes.
    if (auto* button = it->second->game_object().get_component<hw::Button>()) {
        if (hw::Ui::events().focused() == button) hw::Ui::events().set_focus(nullptr);
        // Forgotten as well, so that no pointer to a destroyed button is kept for the comparison
        // in FollowFocus.
        if (last_focus_ == button) last_focus_ = nullptr;
    }
    if (scene()) scene()->destroy(&it->second->game_object());
    _nibInstances.erase(it);
}

// Twenty tiles of 180 make 3600, so a 900 wide mask allows offsets from -2700 to 0. A list that
// fits the mask is held at 0. Reaching an end stops the coasting.
void UpgradeScroller::Clamp() {
    if (!scrollerRect) return;
    glm::vec2& p = scrollerRect->anchored_position;
    const float content = nibWidth * static_cast<float>(keys.size());
    if (p.x > 0) {
        p.x = 0;
        _scrollVelocity = 0;
    }
    if (MaskWidth() >= content) {
        p.x = 0;
    } else if (p.x < -(content - MaskWidth())) {
        p.x = -(content - MaskWidth());
        _scrollVelocity = 0;
    }
}

void UpgradeScroller::UpdateVisibleNibs() {
    if (!scrollerRect) return;
    const float x = scrollerRect->anchored_position.x;
    const int count = static_cast<int>(keys.size());
    // At offset -1800 with a 900 wide mask, 180 wide tiles and a buffer of 2, this gives 10 - 2 =
    // 8 as the first tile and 15 + 2 = 17 as the last.
    const int first = std::max(0, static_cast<int>(std::floor(-x / nibWidth)) - extraBuffer);
    const int last = std::min(
        count - 1, static_cast<int>(std::floor((MaskWidth() - x) / nibWidth)) + extraBuffer);
    // Collected first, because DestroyNib erases from the map this loop walks.
    std::vector<int> gone;
    for (const auto& [i, nib] : _nibInstances)
        if (last < first || i < first || i > last) gone.push_back(i);
    for (int i : gone) DestroyNib(i);
    if (last >= first)
        for (int i = first; i <= last; i++)
            if (!_nibInstances.count(i)) CreateNib(i);
    _startIndex = first;
    _endIndex = last;
}

void UpgradeScroller::ScrollToShow(int i) {
    if (!scrollerRect) return;
    glm::vec2& p = scrollerRect->anchored_position;
    // A neighbour stays in view on each side, so the arrows always find the next tile.
    const float left = nibWidth * static_cast<float>(i - 1), right = left + nibWidth * 3;
    // For tile 6 at width 180 the span is 900 to 1440, so a 900 wide mask at offset 0 moves to
    // -540. At the ends of the list Clamp takes back the room for a neighbour that does not exist.
    if (left + p.x < 0) p.x = -left;
    if (right + p.x > MaskWidth()) p.x = MaskWidth() - right;
    _scrollVelocity = 0;
    Clamp();
    UpdateVisibleNibs();
}

void UpgradeScroller::FollowFocus() {
    const hw::Selectable* focused = hw::Ui::events().focused();
    // Only a move of the focus scrolls: the wheel and drags stay free while a tile holds it.
    if (focused == last_focus_) return;
    // Stored before the drag test, so a focus change during a drag does not pull the strip once
    // the drag ends.
    last_focus_ = focused;
    if (!focused || _isDragging) return;
    for (const auto& [i, nib] : _nibInstances)
        if (&nib->game_object() == &focused->game_object()) {
            // This can add and erase tiles in the map being walked, so the loop must end right
            // after it.
            ScrollToShow(i);
            return;
        }
}

void UpgradeScroller::update() {
    if (!_active) return;
    if (!_isDragging && std::abs(_scrollVelocity) > 0.01f && scrollerRect) {
        scrollerRect->anchored_position.x +=
            _scrollVelocity * static_cast<float>(hw::Time::delta_time());
        // Applied once per update: 2000 becomes 1960, then 1920.8, until it falls to 0.01 and the
        // strip rests.
        _scrollVelocity *= dragDampening;
    }
    Clamp();
    FollowFocus();
    UpdateVisibleNibs();
}

void UpgradeScroller::on_begin_drag(const hw::PointerEvent& e) {
    if (!_active || !maskRect) return;
    _isDragging = true;
    _scrollVelocity = 0;
    // Measured against the mask, which stays put while the strip moves under the pointer.
    if (auto local = maskRect->screen_to_local(e.position)) _lastDragPositionLocal = local->x;
}

void UpgradeScroller::on_drag(const hw::PointerEvent& e) {
    if (!_active || !_isDragging || !maskRect || !scrollerRect) return;
    auto local = maskRect->screen_to_local(e.position);
    if (!local) return;
    const float change = local->x - _lastDragPositionLocal;
    _lastDragPositionLocal = local->x;
    scrollerRect->anchored_position.x += change;
    const double dt = hw::Time::delta_time();
    // The latest speed is kept for the coast after release: 10 units in 0.02 seconds give 500, and
    // 50 units would give 2500 but are held to maxSpeed. A frame of no length gives 0 instead of a
    // division by zero.
    _scrollVelocity = dt > 0 ? std::clamp(change / static_cast<float>(dt), -maxSpeed, maxSpeed) : 0;
    Clamp();
    UpdateVisibleNibs();
}

void UpgradeScroller::on_end_drag(const hw::PointerEvent&) {
    // The velocity is left alone, so update carries the strip on from here.
    _isDragging = false;
}

void UpgradeScroller::on_scroll(const hw::PointerEvent& e) {
    if (!_active) return;
    // Wheel up or left moves toward the start of the list.
    const float notches = e.scroll.y != 0 ? e.scroll.y : -e.scroll.x;
    // Notches add up: two quick ones at 1400 are held to 2000 by default.
    _scrollVelocity = std::clamp(_scrollVelocity + notches * wheelSpeed, -maxSpeed, maxSpeed);
}

void UpgradeScroller::FocusFirstVisible() {
    const float x = GetCurrentScrollPos().x;
    // The map is ordered by index, so the first match is the leftmost. At offset -360 with 180
    // wide tiles that is tile 3, as tile 2 would need tile 1 in view; the half unit absorbs
    // rounding.
    for (const auto& [i, nib] : _nibInstances)
        // With its left neighbour in view too, so that taking the focus scrolls nothing.
        if (i == 0 || nibWidth * static_cast<float>(i - 1) + x >= -0.5f) {
            if (auto* button = nib->game_object().get_component<hw::Button>()) {
                button->focus();
                // Recorded here so that FollowFocus does not see a change and scroll.
                last_focus_ = button;
            }
            return;
        }
}
