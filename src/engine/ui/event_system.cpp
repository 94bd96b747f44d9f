/*
 * Turns input frames into events on interface objects and moves the keyboard focus. A frame is
 * handled in a fixed order: listed pointers, pointers that vanished, then keys, so a key acts on
 * the focus the pointers left. Each pointer is hit tested by raycast, and taker climbs from the
 * hit object to the nearest one that accepts the kind of event. PointerState keeps the objects
 * picked at press time until release, so drags and the up reach them wherever the pointer moves.
 * These are bare pointers, so an object going away has to be taken out through forget.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_listener.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_tree.h"

namespace hw {
namespace {

enum class Kind { Down, Up, Click, Enter, Exit, BeginDrag, Drag, EndDrag, Scroll };

bool is_ui_node(const GameObject& o) {
    return o.get_component<RectTransform>() || o.get_component<Canvas>();
}

// Whether the component wants this kind of event. A listener answers by which callbacks are set:
// one with only on_down does not take Click, so a click climbs on to an ancestor. Other components
// answer by the handler interface they implement.
bool takes(Component* c, Kind kind) {
    if (!c->is_active_and_enabled() || c->destroyed()) return false;
    if (auto* l = dynamic_cast<PointerListener*>(c)) {
        switch (kind) {
            case Kind::Down:
                return bool(l->on_down);
            case Kind::Up:
                return bool(l->on_up);
            case Kind::Click:
                return bool(l->on_click);
            case Kind::Enter:
                return bool(l->on_enter);
            case Kind::Exit:
                return bool(l->on_exit);
            case Kind::Scroll:
                return bool(l->on_scroll);
            default:
                // One drag callback is enough to take the whole drag, because the drag target is
                // picked once, at the press; call then skips the callbacks left unset.
                return l->on_begin_drag || l->on_drag || l->on_end_drag;
        }
    }
    switch (kind) {
        case Kind::Down:
            return dynamic_cast<PointerDownHandler*>(c);
        case Kind::Up:
            return dynamic_cast<PointerUpHandler*>(c);
        case Kind::Click:
            return dynamic_cast<PointerClickHandler*>(c);
        case Kind::Enter:
            return dynamic_cast<PointerEnterHandler*>(c);
        case Kind::Exit:
            return dynamic_cast<PointerExitHandler*>(c);
        case Kind::Scroll:
            return dynamic_cast<ScrollHandler*>(c);
        default:
            return dynamic_cast<DragHandler*>(c);
    }
}

void call(const PointerListener::Callback& cb, const PointerEvent& e) {
    if (cb) cb(e);
}

// Needs takes to have accepted the component for the same kind: the results of the casts below are
// used without a null check.
void deliver(Component* c, Kind kind, const PointerEvent& e) {
    if (auto* l = dynamic_cast<PointerListener*>(c)) {
        switch (kind) {
            case Kind::Down:
                return call(l->on_down, e);
            case Kind::Up:
                return call(l->on_up, e);
            case Kind::Click:
                return call(l->on_click, e);
            case Kind::Enter:
                return call(l->on_enter, e);
            case Kind::Exit:
                return call(l->on_exit, e);
            case Kind::BeginDrag:
                return call(l->on_begin_drag, e);
            case Kind::Drag:
                return call(l->on_drag, e);
            case Kind::EndDrag:
                return call(l->on_end_drag, e);
            case Kind::Scroll:
                return call(l->on_scroll, e);
        }
    }
    switch (kind) {
        case Kind::Down:
            return dynamic_cast<PointerDownHandler*>(c)->on_pointer_down(e);
        case Kind::Up:
            return dynamic_cast<PointerUpHandler*>(c)->on_pointer_up(e);
        case Kind::Click:
            return dynamic_cast<PointerClickHandler*>(c)->on_pointer_click(e);
        case Kind::Enter:
            return dynamic_cast<PointerEnterHandler*>(c)->on_pointer_enter(e);
        case Kind::Exit:
            return dynamic_cast<PointerExitHandler*>(c)->on_pointer_exit(e);
        case Kind::BeginDrag:
            return dynamic_cast<DragHandler*>(c)->on_begin_drag(e);
        case Kind::Drag:
            return dynamic_cast<DragHandler*>(c)->on_drag(e);
        case Kind::EndDrag:
            return dynamic_cast<DragHandler*>(c)->on_end_drag(e);
        case Kind::Scroll:
            return dynamic_cast<ScrollHandler*>(c)->on_scroll(e);
    }
}

// Every component of the object that takes the event gets it.
void send(GameObject* o, Kind kind, const PointerEvent& e) {
    if (!o) return;
    // The takers are gathered before any handler runs, so a handler that adds a component to the
    // object does not disturb the loop over its components.
    std::vector<Component*> takers;
    for (auto& c : o->components())
        if (takes(c.get(), kind)) takers.push_back(c.get());
    for (Component* c : takers) deliver(c, kind, e);
}

// The nearest interface object from `from` up that takes the event.
GameObject* taker(GameObject* from, Kind kind) {
    // The climb ends at the first ancestor with neither a RectTransform nor a Canvas, so a handler
    // on a plain scene object above the interface is not reached.
    for (GameObject* o = from; o && is_ui_node(*o); o = o->parent())
        for (auto& c : o->components())
            if (takes(c.get(), kind)) return o;
    return nullptr;
}

template <class T>
T* nearest(GameObject* from) {
    for (GameObject* o = from; o && is_ui_node(*o); o = o->parent())
        if (T* t = o->get_component<T>(); t && t->is_active_and_enabled()) return t;
    return nullptr;
}

// The hit object first, then its interface ancestors outwards; empty for a null hit. update_hover
// relies on this order.
std::vector<GameObject*> chain_of(GameObject* hit) {
    std::vector<GameObject*> out;
    for (GameObject* o = hit; o && is_ui_node(*o); o = o->parent()) out.push_back(o);
    return out;
}

bool contains(const std::vector<GameObject*>& v, const GameObject* o) {
    return std::find(v.begin(), v.end(), o) != v.end();
}

}  // namespace

void EventSystem::process_frame() {
    Scene& scene = engine().scene();
    // The frame leaves the queue before it is processed, so a handler may push another one; that
    // one still runs in this loop, ahead of the source's frame.
    while (!queued_.empty()) {
        UiInputFrame frame = std::move(queued_.front());
        queued_.pop_front();
        process(scene, frame);
    }
    if (source_) {
        UiInputFrame frame;
        source_(frame);
        process(scene, frame);
    }
}

void EventSystem::process(Scene& scene, const UiInputFrame& frame) {
    std::vector<int> seen;
    for (const UiPointer& p : frame.pointers) {
        seen.push_back(p.id);
        // The first sight of an id creates its state with everything at its default.
        process_pointer(scene, p, pointers_[p.id]);
    }
    // A pointer no longer listed is gone: a held one lets go where it was last seen, clicking
    // nothing.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (std::find(seen.begin(), seen.end(), it->first) != seen.end()) {
            ++it;
            continue;
        }
        // The release comes before the hover is cleared, so the object gets its Up before its
        // Exit, and the state is erased only after both.
        if (it->second.held) release(it->second, it->first, it->second.position, true);
        update_hover(it->second, it->first, nullptr);
        it = pointers_.erase(it);
    }
    for (const UiKeyPress& key : frame.keys) process_key(scene, key);
}

GameObject* EventSystem::raycast(const Scene& scene, glm::vec2 point) const {
    GameObject* hit = nullptr;
    walk_ui(scene, [&](GameObject& o, const UiNodeState& st) {
        if (!st.blocks_raycasts) return false;
        if (st.clip && !st.clip->contains(point)) return false;
        for (Graphic* g : o.get_components<Graphic>()) {
            if (g->enabled() && g->raycast_target && to_screen_rect(st.placement).contains(point)) {
                // A later match replaces an earlier one, so the last matching object of the walk
                // is returned. One raycast target on an object is enough, hence the break.
                hit = &o;
                break;
            }
        }
        return true;
    });
    return hit;
}

bool EventSystem::is_pointer_over_ui(int pointer_id) const {
    // Answers from the hit stored when the pointer was last processed, without a new hit test; an
    // unknown id counts as not over the interface.
    auto it = pointers_.find(pointer_id);
    return it != pointers_.end() && it->second.hit;
}

void EventSystem::update_hover(PointerState& s, int id, GameObject* hit) {
    s.hit = hit;
    // Compares the old and new chains of entered objects. Moving from button A to button B in the
    // same panel exits A and enters B, while the panel and the canvas, being in both chains, get
    // nothing.
    std::vector<GameObject*> now = chain_of(hit);
    if (now == s.entered) return;
    std::vector<GameObject*> before = std::move(s.entered);
    s.entered = now;
    PointerEvent e;
    e.pointer_id = id;
    e.position = s.position;
    e.press_position = s.press_position;
    e.hit = hit;
    for (GameObject* o : before)
        if (!contains(now, o)) send(o, Kind::Exit, e);
    // Enters run from the outermost object inwards, the reverse of the exits, so a parent is
    // entered before its child.
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (!contains(before, *it)) send(*it, Kind::Enter, e);
}

void EventSystem::process_pointer(Scene& scene, const UiPointer& p, PointerState& s) {
    // For a pointer seen for the first time this is measured from the default position, but delta
    // is passed on only while a press is already held, so that jump is not reported.
    glm::vec2 delta = p.position - s.position;
    s.position = p.position;
    GameObject* hit = raycast(scene, p.position);
    update_hover(s, p.id, hit);

    PointerEvent e;
    e.pointer_id = p.id;
    e.position = p.position;
    e.hit = hit;

    // A pointer that is held without a recorded press counts as a new press, so a missed down edge
    // still starts one.
    bool went_down = p.down || (p.held && !s.held);
    if (went_down) {
        // A down without the last up: that press is dropped, so nothing stays pressed.
        if (s.held) release(s, p.id, s.position, true);
        s.held = true;
        s.press_position = p.position;
        s.dragging = false;
        s.click_eligible = true;
        // The three targets are looked up separately and may differ: for a button inside a
        // scrolling list the button can take Down and Click while the list takes Drag.
        s.press = taker(hit, Kind::Down);
        s.click = taker(hit, Kind::Click);
        s.drag = taker(hit, Kind::Drag);
        // Pointing elsewhere takes the keyboard focus away (and ends an edit); pointing at all
        // hides it until a key is used again.
        focus_shown_ = false;
        // A press on the focused widget, or on something inside it, keeps the focus, so clicking
        // into a field being edited does not end the edit.
        Selectable* pressed = nearest<Selectable>(hit);
        if (focused_ && focused_ != pressed) set_focus(nullptr);
        e.press_position = p.position;
        send(s.press, Kind::Down, e);
    } else if (s.held) {
        e.press_position = s.press_position;
        e.delta = delta;
        // With the default threshold of 10, a press at (100, 100) becomes a drag at (106, 108),
        // exactly 10 pixels away. That frame sends both BeginDrag and Drag.
        if (s.drag && !s.dragging && glm::length(p.position - s.press_position) >= drag_threshold) {
            s.dragging = true;
            e.dragging = true;
            // A drag taken by another object ends the press: no click.
            if (s.press && s.press != s.drag) {
                GameObject* press = s.press;
                // Cleared before the event goes out, so the later release does not send a second
                // Up.
                s.press = nullptr;
                send(press, Kind::Up, e);
            }
            // An object that takes both the click and the drag stays eligible, so it can still be
            // clicked after being dragged.
            if (s.click != s.drag) s.click_eligible = false;
            GameObject* drag = s.drag;
            send(drag, Kind::BeginDrag, e);
            send(drag, Kind::Drag, e);
        } else if (s.dragging && s.drag && delta != glm::vec2(0.0f)) {
            e.dragging = true;
            send(s.drag, Kind::Drag, e);
        }
    }
    // Tested after the press, not instead of it, so a tap whose down and up arrive in one frame
    // gives Down, Up and Click in this one call. An up without a press finds null targets and
    // sends nothing.
    if (p.up || (!p.held && s.held)) release(s, p.id, p.position, false);

    if (p.scroll != glm::vec2(0.0f)) {
        e.scroll = p.scroll;
        // Scroll follows what is under the pointer now, whatever object the press belongs to.
        send(taker(hit, Kind::Scroll), Kind::Scroll, e);
    }
}

void EventSystem::release(PointerState& s, int id, glm::vec2 position, bool cancelled) {
    PointerEvent e;
    e.pointer_id = id;
    e.position = position;
    e.press_position = s.press_position;
    e.hit = s.hit;
    e.dragging = s.dragging;
    GameObject* press = s.press;
    GameObject* click = s.click_eligible && !cancelled ? s.click : nullptr;
    GameObject* drag = s.dragging ? s.drag : nullptr;
    // The targets are copied and the state reset before any event is sent, so handlers see a
    // pointer that has already let go.
    s.held = s.dragging = s.click_eligible = false;
    s.press = s.click = s.drag = nullptr;
    send(press, Kind::Up, e);
    // The click needs the object under the pointer to lead to the same taker as at the press. The
    // hit is read after Up was delivered, so if that handler made forget drop it, no click
    // follows.
    if (click && taker(s.hit, Kind::Click) == click) send(click, Kind::Click, e);
    send(drag, Kind::EndDrag, e);
}

void EventSystem::set_focus(Selectable* selectable) {
    if (selectable == focused_) return;
    Selectable* before = focused_;
    // The new focus is stored before on_blur runs. If on_blur moves the focus again, the test
    // below fails and the widget that lost out gets no on_focus.
    focused_ = selectable;
    if (before) before->on_blur();
    if (focused_ == selectable && selectable) selectable->on_focus();
}

InputField* EventSystem::editing() const {
    auto* field = dynamic_cast<InputField*>(focused_);
    return field && field->is_editing() ? field : nullptr;
}

Selectable* EventSystem::navigate(const Scene& scene, const Selectable* from, glm::vec2 dir,
                                  const GameObject* within) const {
    struct Candidate {
        Selectable* s;
        Rect rect;
    };
    std::vector<Candidate> all;
    walk_ui(scene, [&](GameObject& o, const UiNodeState& st) {
        if (within && &o != within && !o.is_descendant_of(within)) return true;
        for (Selectable* s : o.get_components<Selectable>())
            if (s->navigable && s->is_interactable())
                all.push_back({s, to_screen_rect(st.placement)});
        return true;
    });
    // Only what the player can see and point at: nothing covered by a popup or masked away.
    auto reachable = [&](const Candidate& c) {
        // The centre of the candidate has to hit it or something inside it, such as its label.
        GameObject* hit = raycast(scene, c.rect.center());
        return hit && (hit == &c.s->game_object() || hit->is_descendant_of(&c.s->game_object()));
    };
    if (!from) {
        const Candidate* best = nullptr;
        for (auto& c : all) {
            if (!reachable(c)) continue;
            // Screen y grows downwards, so the smallest y is the topmost; x decides only between
            // equal y.
            if (!best || c.rect.y < best->rect.y ||
                (c.rect.y == best->rect.y && c.rect.x < best->rect.x))
                best = &c;
        }
        return best ? best->s : nullptr;
    }
    glm::vec2 origin =
        from->game_object().get_component<RectTransform>()
            ? from->game_object().get_component<RectTransform>()->screen_rect().center()
            : glm::vec2(0.0f);
    Selectable* best = nullptr;
    float best_score = 0.0f;
    for (auto& c : all) {
        if (c.s == from) continue;
        glm::vec2 v = c.rect.center() - origin;
        float along = glm::dot(dir, v);
        // Drops what lies behind or exactly sideways, and keeps v from being zero in the division
        // below.
        if (along <= 0.0f) continue;
        // Favours candidates straight ahead and near.
        float score = along / glm::dot(v, v);
        // The score is compared first because reachable walks the interface for a hit test; on
        // equal scores the earlier candidate stays.
        if (score > best_score && reachable(c)) {
            best_score = score;
            best = c.s;
        }
    }
    return best;
}

GameObject* EventSystem::page_scroll_target(const Scene& scene) const {
    GameObject* top = nullptr;
    walk_ui(scene, [&](GameObject& o, const UiNodeState& st) {
        // taker starts at the object itself, so any other result means the object does not handle
        // scrolling.
        if (taker(&o, Kind::Scroll) != &o) return true;
        GameObject* hit = raycast(scene, to_screen_rect(st.placement).center());
        if (hit && (hit == &o || hit->is_descendant_of(&o))) top = &o;
        return true;
    });
    return top;
}

void EventSystem::process_key(Scene& scene, const UiKeyPress& key) {
    focus_shown_ = true;
    // The edited field gets the key first. When it returns false, as for Up and Down, the key goes
    // on to navigation, and moving the focus ends the edit through on_blur.
    if (InputField* field = editing(); field && field->handle_key(key)) return;
    glm::vec2 dir{0.0f};
    switch (key.key) {
        case UiKey::Up:
            dir = {0, -1};
            break;
        case UiKey::Down:
            dir = {0, 1};
            break;
        case UiKey::Left:
            dir = {-1, 0};
            break;
        case UiKey::Right:
            dir = {1, 0};
            break;
        case UiKey::Submit:
            if (focused_ && focused_->is_interactable()) focused_->on_submit();
            return;
        case UiKey::PageUp:
        case UiKey::PageDown:
            if (GameObject* target = page_scroll_target(scene)) {
                PointerEvent e;
                // by_page lets the handler tell a page step from a wheel step; up is +1 and down
                // is -1.
                e.by_page = true;
                e.scroll = {0.0f, key.key == UiKey::PageUp ? 1.0f : -1.0f};
                send(target, Kind::Scroll, e);
            }
            return;
        case UiKey::Cancel: {
            BackHandler* top = nullptr;
            walk_ui(scene, [&](GameObject& o, const UiNodeState&) {
                // The last match of the walk wins, and only its callback runs.
                for (BackHandler* b : o.get_components<BackHandler>())
                    if (b->enabled() && b->on_back) top = b;
                return true;
            });
            if (top) {
                // Copied first, so the function stays alive even if the callback replaces on_back
                // or removes its handler.
                auto cb = top->on_back;
                cb();
            }
            return;
        }
        default:
            return;
    }
    // A focused widget that was disabled meanwhile still gives the starting point.
    if (focused_ && focused_->is_interactable() && focused_->on_move(dir)) return;
    if (Selectable* next = navigate(scene, focused_, dir)) set_focus(next);
}

void EventSystem::forget(const GameObject* object) {
    // The pointer itself stays tracked and may still be held; events for the dropped object just
    // find a null target, so no Up, Exit or EndDrag goes to it.
    for (auto& [id, s] : pointers_) {
        if (s.hit == object) s.hit = nullptr;
        if (s.press == object) s.press = nullptr;
        if (s.click == object) s.click = nullptr;
        if (s.drag == object) {
            s.drag = nullptr;
            s.dragging = false;
        }
        s.entered.erase(std::remove(s.entered.begin(), s.entered.end(), object), s.entered.end());
    }
}

void EventSystem::forget(const Selectable* selectable) {
    // Unlike set_focus(nullptr) this does not call on_blur.
    if (focused_ == selectable) focused_ = nullptr;
}

// Sends no Up, Exit or on_blur for what it drops. The source stays set.
void EventSystem::clear() {
    queued_.clear();
    pointers_.clear();
    focused_ = nullptr;
}

}  // namespace hw
