/*
 * Keeps a scene's object trees and takes their components through awake, enable, start, the three
 * steps and destruction. register_component files a component in the creation-ordered list, the
 * step lists and the type lists that are up to date; the steps walk their lists and call start
 * just before a component's first step. destroy only marks and queues, and flush_destroyed later
 * runs the callbacks, clears the lists and then frees the memory, in that order.
 * components_version_ ties the type lists to components_: a list with an older number is rebuilt
 * when next asked for.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/engine.h"

namespace hw {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    // Done here rather than left to the members' destructors, so on_disable and on_destroy run
    // while the scene's lists still exist.
    clear();
}

GameObject* Scene::create(std::string name, GameObject* parent) {
    if (parent) return parent->add_child(std::move(name));
    auto obj = std::make_unique<GameObject>(std::move(name));
    obj->scene_ = this;
    GameObject* raw = obj.get();
    roots_.push_back(std::move(obj));
    return raw;
}

GameObject* Scene::adopt(std::unique_ptr<GameObject> object, GameObject* parent) {
    GameObject* raw = object.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(object));
        parent->tree_changed();
        // The active state must be settled before the walk below, which wakes only objects active
        // in the hierarchy.
        raw->refresh_active(parent->active_in_hierarchy_);
    } else {
        roots_.push_back(std::move(object));
    }
    raw->mark_dirty();
    raw->enter_scene(this);
    // Wakes a parent before its children. The stack takes the last child first, so children A, B,
    // C wake as C, B, A, each with its subtree; an inactive object is skipped along with
    // everything below it.
    std::vector<GameObject*> stack{raw};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->active_in_hierarchy_) continue;
        awaken(*o);
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
    return raw;
}

GameObject* Scene::instantiate(const GameObject& prototype, GameObject* parent) {
    return adopt(prototype.clone(), parent);
}

GameObject* Scene::instantiate(const GameObject& prototype, const glm::vec3& position,
                               const glm::quat& rotation, GameObject* parent) {
    auto copy = prototype.clone();
    GameObject* raw = copy.get();
    if (parent) {
        // The parent is lent to the two setters so they can take it into account; adopt makes the
        // real link. Placing the copy first means awake already sees its final position.
        raw->parent_ = parent;
        raw->set_position(position);
        raw->set_rotation(rotation);
        raw->parent_ = nullptr;
    } else {
        raw->set_local_position(position);
        raw->set_local_rotation(rotation);
    }
    return adopt(std::move(copy), parent);
}

namespace {

// Up to this many removed components, a type's list is walked only when one of them is of it.
constexpr size_t kFewGone = 16;

constexpr size_t step_index(Component::Step phase) {
    return phase == Component::kFixedUpdate ? 0 : phase == Component::kUpdate ? 1 : 2;
}

}  // namespace

void Scene::register_component(Component* c) {
    c->scene_index_ = components_.size();
    components_.push_back(c);
    c->steps_ = static_cast<unsigned char>(c->steps());
    // Without a start of its own it counts as started: it joins only the lists of its steps (a
    // drawn mesh, of which a level holds thousands, joins none).
    c->started_ = c->started_ || !(c->steps_ & Component::kStart);
    c->in_step_lists_ = 0;
    for (Component::Step phase :
         {Component::kFixedUpdate, Component::kUpdate, Component::kLateUpdate}) {
        // A component still to be started joins all three lists, so whichever step comes first can
        // start it; in_step_lists_ is then 7. If it has only an update step, the other two lists
        // drop it later and 2 remains.
        if (c->started_ && !(c->steps_ & phase)) continue;
        stepping_[step_index(phase)].push_back(c);
        c->in_step_lists_ |= static_cast<unsigned char>(1u << step_index(phase));
    }
    // Type lists that matched the old version take the new component and move to the new version.
    // One already behind is left alone, since matching rebuilds it in full.
    const uint64_t was = components_version_++;
    for (auto& [type, m] : by_type_) {
        if (m.version != was) continue;
        if (void* t = m.cast(c)) m.list.emplace_back(c, t);
        m.version = components_version_;
    }
}

void Scene::awaken(GameObject& object) {
    // Awake may add components; index loop keeps that safe.
    for (size_t i = 0; i < object.components_.size(); i++) {
        Component* c = object.components_[i].get();
        if (c->destroyed_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
        // Tested after awake, which may have disabled or destroyed the component. enable_notified_
        // also tells flush_destroyed whether an on_disable is due.
        if (c->enabled_ && !c->enable_notified_ && object.active_in_hierarchy_ && !c->destroyed_) {
            c->enable_notified_ = true;
            c->on_enable();
        }
    }
}

std::unique_ptr<GameObject> Scene::take(GameObject* object) {
    auto it =
        std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == object; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

GameObject* Scene::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // Several roots may share a name: for "a/b/c", the live roots called "a" are asked for "b/c"
    // in turn until one has it.
    for (auto& r : roots_) {
        if (r->destroyed_ || r->name_ != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (GameObject* g = r->find(path.substr(slash + 1))) return g;
    }
    return nullptr;
}

GameObject* Scene::find_anywhere(std::string_view name) const {
    for (auto& r : roots_) {
        if (r->destroyed_) continue;
        if (r->name_ == name) return r.get();
        if (GameObject* g = r->find_descendant(name)) return g;
    }
    return nullptr;
}

void Scene::destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    object->mark_destroyed();
    pending_objects_.push_back(object);
}

void Scene::destroy(Component* component) {
    if (!component || component->destroyed_) return;
    component->destroyed_ = true;
    component->game_object_->forget_lookups();
    pending_components_.push_back(component);
}

template <class Step>
void Scene::step(Component::Step phase, Step fn) {
    std::vector<Component*>& list = stepping_[step_index(phase)];
    // Components added during the step wait for the next one.
    const size_t n = list.size();
    bool drop = false;
    for (size_t i = 0; i < n; i++) {
        Component* c = list[i];
        const bool has_step = c->steps_ & phase;
        if (c->started_ && !has_step) {
            drop = true;
            continue;
        }
        // A component that cannot run now keeps its place in the list, and a start still due waits
        // with it.
        if (c->destroyed_ || !c->enabled_ || !c->game_object_->active_in_hierarchy_ || !c->awoken_)
            continue;
        if (!c->started_) {
            c->started_ = true;
            c->start();
            if (c->destroyed_ || !c->enabled_ || !c->game_object_->active_in_hierarchy_) continue;
        }
        if (has_step)
            fn(c);
        else
            drop = true;
    }
    // Started components without this step leave its list (the step may have added more).
    if (drop) {
        const unsigned char bit = static_cast<unsigned char>(1u << step_index(phase));
        // Only the first n entries are compacted, in order. With n = 5, one dropped and two added
        // during the step, the gap at index 4 is erased and the additions move from 5 and 6 to 4
        // and 5.
        const auto end = std::remove_if(list.begin(), list.begin() + static_cast<ptrdiff_t>(n),
                                        [phase, bit](Component* c) {
                                            if (!c->started_ || (c->steps_ & phase)) return false;
                                            c->in_step_lists_ &= static_cast<unsigned char>(~bit);
                                            return true;
                                        });
        list.erase(end, list.begin() + static_cast<ptrdiff_t>(n));
    }
}

void Scene::fixed_update() {
    step(Component::kFixedUpdate, [](Component* c) { c->fixed_update(); });
}
void Scene::update() {
    step(Component::kUpdate, [](Component* c) { c->update(); });
}
void Scene::late_update() {
    step(Component::kLateUpdate, [](Component* c) { c->late_update(); });
}

namespace {
// Only gathers components, an object's own before its children's. The callbacks run later from the
// flat list, so they cannot disturb this walk.
void notify_destroy(GameObject& o, std::vector<Component*>& gone) {
    for (auto& c : o.components()) gone.push_back(c.get());
    for (auto& ch : o.children()) notify_destroy(*ch, gone);
}
}  // namespace

void Scene::flush_destroyed() {
    // on_destroy may destroy more; keep going until nothing is pending.
    while (!pending_objects_.empty() || !pending_components_.empty()) {
        // The batch is moved out first: whatever the callbacks destroy lands in the emptied
        // pending lists and forms the next batch.
        auto objects = std::move(pending_objects_);
        auto comps = std::move(pending_components_);
        pending_objects_.clear();
        pending_components_.clear();
        std::vector<Component*> gone(comps.begin(), comps.end());
        for (GameObject* o : objects) notify_destroy(*o, gone);
        // Each once, in the order first met: a busy frame destroys hundreds.
        std::unordered_set<Component*> seen;
        gone.erase(std::remove_if(gone.begin(), gone.end(),
                                  [&](Component* c) { return !seen.insert(c).second; }),
                   gone.end());
        auto& routines = Engine::get().routines();
        // Callbacks run for the entire batch before its objects and components are freed, so one
        // component can still reach another. on_destroy goes only to components that had their
        // awake.
        for (Component* c : gone) {
            routines.stop_owner(c);
            if (c->enable_notified_) {
                c->enable_notified_ = false;
                c->on_disable();
            }
            if (c->awoken_) c->on_destroy();
        }
        std::sort(gone.begin(), gone.end());
        auto is_gone = [&](Component* c) {
            return std::binary_search(gone.begin(), gone.end(), c);
        };
        forget_components(gone);
        // A busy frame removes a few components from lists of thousands: only the lists that
        // hold one of them are walked.
        unsigned char in_lists = 0;
        for (Component* c : gone) in_lists |= c->in_step_lists_;
        for (size_t k = 0; k < std::size(stepping_); k++) {
            if (!(in_lists & (1u << k))) continue;
            auto& list = stepping_[k];
            list.erase(std::remove_if(list.begin(), list.end(), is_gone), list.end());
        }
        const uint64_t was = components_version_++;
        for (auto& [type, m] : by_type_) {
            if (m.version != was) continue;
            m.version = components_version_;
            // The casts need live components, which are freed further down. With 16 or fewer gone,
            // a list whose type matches none of them is already right.
            if (gone.size() <= kFewGone &&
                std::none_of(gone.begin(), gone.end(), [&](Component* c) { return m.cast(c); }))
                continue;
            m.list.erase(std::remove_if(m.list.begin(), m.list.end(),
                                        [&](const auto& entry) { return is_gone(entry.first); }),
                         m.list.end());
        }
        // Components go before objects, because an owner may itself be in this batch and must
        // still exist here.
        for (Component* c : comps) {
            GameObject* owner = c->game_object_;
            auto& list = owner->components_;
            list.erase(
                std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }),
                list.end());
            owner->forget_lookups();
        }
        // Free only the outermost objects; their descendants go with them.
        std::vector<GameObject*> outermost;
        // Destroying A and its grandchild C leaves only A, as C's walk up finds A in the sorted
        // list. Parents are read before any object is freed, and the sorted order carries over to
        // drop_roots, which searches by it.
        std::sort(objects.begin(), objects.end());
        for (GameObject* o : objects) {
            bool ancestor_gone = false;
            for (GameObject* p = o->parent_; p && !ancestor_gone; p = p->parent_)
                ancestor_gone = std::binary_search(objects.begin(), objects.end(), p);
            if (!ancestor_gone) outermost.push_back(o);
        }
        std::vector<GameObject*> gone_roots;
        for (GameObject* o : outermost) {
            if (o->parent_) {
                o->parent_->detach_child(o);
            } else {
                gone_roots.push_back(o);
            }
        }
        drop_roots(gone_roots);
    }
}

void Scene::forget_components(const std::vector<Component*>& gone) {
    for (Component* c : gone) {
        if (c->scene_index_ >= components_.size() || components_[c->scene_index_] != c) continue;
        components_[c->scene_index_] = nullptr;
        component_holes_++;
    }
    // Compacts once more than half the slots are empty: of 10 slots, 5 holes stay, while 6 leave 4
    // components, renumbered so that scene_index_ still names the slot.
    if (component_holes_ * 2 <= components_.size()) return;
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                      components_.end());
    for (size_t i = 0; i < components_.size(); i++) components_[i]->scene_index_ = i;
    component_holes_ = 0;
}

void Scene::drop_roots(const std::vector<GameObject*>& gone) {
    if (gone.size() <= kFewGone) {
        for (GameObject* o : gone) take(o);
        return;
    }
    // A teardown's many: one pass over the roots for all of them (gone is sorted), freed in
    // that order.
    std::vector<std::unique_ptr<GameObject>> freed;
    freed.reserve(gone.size());
    // Counts the survivors. For roots A, X, B with X gone, A stays, X moves to freed and B moves
    // to slot 1, so the resize to 2 cuts only emptied slots. The objects die when freed goes out
    // of scope, with roots_ already consistent.
    size_t kept = 0;
    for (size_t i = 0; i < roots_.size(); i++) {
        if (std::binary_search(gone.begin(), gone.end(), roots_[i].get()))
            freed.push_back(std::move(roots_[i]));
        else if (kept++ != i)
            roots_[kept - 1] = std::move(roots_[i]);
    }
    roots_.resize(kept);
    std::sort(freed.begin(), freed.end());
}

void Scene::clear() {
    for (auto& r : roots_) destroy(r.get());
    flush_destroyed();
    // Roots that callbacks created during the flush may remain; this drops them too.
    roots_.clear();
    components_.clear();
    component_holes_ = 0;
    for (auto& list : stepping_) list.clear();
    components_version_++;
}

}  // namespace hw
