#include "game/frontend/perfect_sync_scroll_text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

void PerfectSyncScrollText::awake() {
    if (!maskRect) hw::log::warning("maskRect not assigned");
    if (!scroller) hw::log::warning("scroller not assigned");
    if (!bodyText) hw::log::warning("bodyText not assigned");
}

void PerfectSyncScrollText::update() {
    if (!scroller || !bodyText || !maskRect) return;
    if (bodyText->text != shown_text_) {
        shown_text_ = bodyText->text;
        scroller->anchored_position.y = 0;
        velocityY = 0;
    }
    // The content is as tall as its text, so every line of it can be grabbed.
    scroller->set_height(std::max(bodyText->preferred_height(), maskRect->size().y));
    if (!isDragging && std::abs(velocityY) > 0.01f) {
        const float dt = static_cast<float>(hw::Time::delta_time());
        MoveBy(velocityY * dt);
        velocityY -= velocityY * std::clamp(decelerationRate * dt, 0.0f, 1.0f);
    } else {
        // Also keeps a text that became shorter inside its window.
        MoveBy(0);
    }
}

void PerfectSyncScrollText::on_pointer_down(const hw::PointerEvent& e) {
    if (!maskRect) return;
    isDragging = true;
    velocityY = 0;
    if (auto p = maskRect->screen_to_local(e.position)) lastLocalPointerPos = *p;
}

void PerfectSyncScrollText::on_drag(const hw::PointerEvent& e) {
    if (!maskRect || !isDragging) return;
    const auto p = maskRect->screen_to_local(e.position);
    if (!p) return;
    const float dy = p->y - lastLocalPointerPos.y;
    MoveBy(dy);
    const double dt = hw::Time::delta_time();
    velocityY = dt > 0 ? dy / static_cast<float>(dt) : 0;
    lastLocalPointerPos = *p;
}

void PerfectSyncScrollText::on_pointer_up(const hw::PointerEvent&) {
    isDragging = false;
}

void PerfectSyncScrollText::on_scroll(const hw::PointerEvent& e) {
    // Wheel toward the user reads on, as in any document.
    velocityY = 0;
    MoveBy(-e.scroll.y * (e.by_page ? PageStep() : wheelStep));
}

float PerfectSyncScrollText::PageStep() const {
    if (!maskRect || !bodyText) return wheelStep;
    // A line of the last page stays in view, so the reader keeps their place.
    return std::max(maskRect->size().y - bodyText->font_size * 1.2f, wheelStep);
}

void PerfectSyncScrollText::MoveBy(float deltaY) {
    if (!scroller) return;
    scroller->anchored_position.y =
        std::clamp(scroller->anchored_position.y + deltaY, 0.0f, GetMaxScrollY());
}

float PerfectSyncScrollText::GetMaxScrollY() const {
    if (!bodyText || !maskRect) return 0;
    return std::max(bodyText->preferred_height() - maskRect->size().y, 0.0f);
}
