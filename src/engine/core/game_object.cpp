/*
 * Keeps a tree of named objects consistent while it is edited: ownership, active state, cached
 * world matrices and component look-ups. A parent owns its children, so a move carries the owning
 * pointer from one list to another. Active state, dirty flags, the scene pointer and destroyed
 * marks spread down to the children, while tree_changed() climbs to the ancestors. World matrices
 * are worked out only when asked for, and setters merely mark them stale.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/scene.h"

namespace hw {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::set_layer(int layer, bool include_children) {
    layer_ = layer;
    if (include_children)
        for (auto& c : children_) c->set_layer(layer, true);
}

void GameObject::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    // A root has no parent to switch it off, so it counts as having an active one.
    refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

// Works out the effective flag from the parent's and passes it down. An object with active_self_
// true under an inactive parent gets false, and turns true when the parent does.
void GameObject::refresh_active(bool parent_active) {
    bool now = parent_active && active_self_;
    bool changed = now != active_in_hierarchy_;
    active_in_hierarchy_ = now;
    // The new flag is stored before any hook runs, so hooks already see it. Templates and
    // destroyed objects change silently.
    if (changed && scene_ && !destroyed_) {
        if (now) scene_->awaken(*this);
        for (auto& c : components_) {
            if (!c->awoken_ || c->destroyed_) continue;
            bool should = now && c->enabled_;
            // enable_notified_ holds what the component was last told, so on_enable() and
            // on_disable() are not repeated for an unchanged state.
            if (should != c->enable_notified_) {
                c->enable_notified_ = should;
                should ? c->on_enable() : c->on_disable();
            }
        }
    }
    for (auto& ch : children_) ch->refresh_active(now);
}

int GameObject::sibling_index() const {
    // A template root has neither parent nor scene; it then searches its own children, does not
    // find itself and gives -1.
    const auto& list = parent_ ? parent_->children_ : scene_ ? scene_->roots_ : children_;
    for (size_t i = 0; i < list.size(); i++)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

std::unique_ptr<GameObject> GameObject::detach_child(GameObject* child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    // Ownership is taken out before the erase, which would otherwise delete the child. Its scene_
    // stays set, and set_parent() needs that to make it a root.
    auto owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    tree_changed();
    return owned;
}

void GameObject::tree_changed() {
    for (GameObject* o = this; o; o = o->parent_) o->tree_version_++;
}

void GameObject::set_parent(GameObject* parent, bool keep_world) {
    // Moving under itself or a descendant would make a cycle that nothing outside owns.
    if (parent == parent_ || parent == this || (parent && parent->is_descendant_of(this))) return;
    // Taken before detaching, while the old parent still counts towards it. It also leaves this
    // object clean, so mark_dirty() below does not return early.
    glm::mat4 world = world_matrix();
    std::unique_ptr<GameObject> self;
    if (parent_) {
        self = parent_->detach_child(this);
    } else if (scene_) {
        self = scene_->take(this);
    }
    if (!self) return;  // a template root cannot be moved; it is owned by its holder
    if (parent) {
        self->parent_ = parent;
        parent->children_.push_back(std::move(self));
        parent->tree_changed();
        // Only a change of scene registers the components again; a move within one scene must not.
        if (parent->scene_ != scene_) enter_scene(parent->scene_);
    } else if (scene_) {
        scene_->roots_.push_back(std::move(self));
    }
    if (keep_world) {
        glm::mat4 parent_world = parent ? parent->world_matrix() : glm::mat4(1.0f);
        // World placement seen from the new parent: world x = 5 under an unrotated, unscaled
        // parent at x = 3 gives local x = 2.
        glm::mat4 local = glm::inverse(parent_world) * world;
        glm::vec3 skew, translation, scale;
        glm::vec4 persp;
        glm::quat rot;
        // If the matrix cannot be decomposed, the old local values stay.
        if (glm::decompose(local, scale, rot, translation, skew, persp)) {
            local_.position = translation;
            local_.rotation = glm::normalize(rot);
            local_.scale = scale;
        }
    }
    mark_dirty();
    refresh_active(parent ? parent->active_in_hierarchy_ : true);
}

// For "a/b" the first pass takes "a" and leaves "b", the second takes "b" and leaves nothing. A
// missing part gives null, and so does an empty path, because cur is then still this object.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == part && !c->destroyed_) {
                next = c.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

GameObject* GameObject::find_descendant(std::string_view name) const {
    for (auto& c : children_) {
        // Skips the whole branch below a destroyed child, not just the child.
        if (c->destroyed_) continue;
        if (c->name_ == name) return c.get();
        if (GameObject* g = c->find_descendant(name)) return g;
    }
    return nullptr;
}

GameObject* GameObject::add_child(std::string name) {
    auto child = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = child.get();
    child->parent_ = this;
    child->layer_ = layer_;
    children_.push_back(std::move(child));
    tree_changed();
    // Runs before the child has a scene, so it only sets the flag and calls no hooks.
    raw->refresh_active(active_in_hierarchy_);
    if (scene_) raw->enter_scene(scene_);
    return raw;
}

bool GameObject::is_descendant_of(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

// Can stop at a dirty object because nothing below it is clean: world_matrix() cleans the
// ancestors before the object itself.
void GameObject::mark_dirty() {
    if (world_dirty_) return;
    world_dirty_ = true;
    for (auto& c : children_) c->mark_dirty();
}

void GameObject::set_local_position(const glm::vec3& p) {
    local_.position = p;
    // Clears the flag so that mark_dirty() gets past its early return and reaches the children.
    world_dirty_ = false;
    mark_dirty();
}

void GameObject::set_local_rotation(const glm::quat& q) {
    local_.rotation = q;
    world_dirty_ = false;
    mark_dirty();
}

void GameObject::set_local_scale(const glm::vec3& s) {
    local_.scale = s;
    world_dirty_ = false;
    mark_dirty();
}

const glm::mat4& GameObject::world_matrix() const {
    if (world_dirty_) {
        world_ = parent_ ? parent_->world_matrix() * local_.matrix() : local_.matrix();
        world_dirty_ = false;
    }
    return world_;
}

glm::vec3 GameObject::position() const {
    return glm::vec3(world_matrix()[3]);
}

// Multiplies the local rotations up the chain, outer ones on the left, instead of reading the
// matrix, where scale would be mixed in.
glm::quat GameObject::rotation() const {
    glm::quat q = local_.rotation;
    for (const GameObject* o = parent_; o; o = o->parent_) q = o->local_.rotation * q;
    return q;
}

// Multiplies scales axis by axis and ignores rotations between the levels, so it is exact only
// when those do not mix the axes.
glm::vec3 GameObject::lossy_scale() const {
    glm::vec3 s = local_.scale;
    for (const GameObject* o = parent_; o; o = o->parent_) s *= o->local_.scale;
    return s;
}

void GameObject::set_position(const glm::vec3& p) {
    set_local_position(
        parent_ ? glm::vec3(glm::inverse(parent_->world_matrix()) * glm::vec4(p, 1.0f)) : p);
}

void GameObject::set_rotation(const glm::quat& q) {
    set_local_rotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void GameObject::look_at(const glm::vec3& target, const glm::vec3& world_up) {
    glm::vec3 dir = target - position();
    // A target this close gives no usable direction, so the rotation is left alone.
    if (glm::length(dir) <= 1e-5f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = world_up;
    // An up vector along the view line would make the cross product vanish. Looking straight up
    // (0,1,0) switches up to (0,0,1), which gives right (-1,0,0).
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // Columns right, up, forward with forward = +z and right = up x forward (x right, y up).
    glm::vec3 right = glm::normalize(glm::cross(up, dir));
    glm::vec3 true_up = glm::cross(dir, right);
    glm::mat3 basis(right, true_up, dir);
    set_rotation(glm::quat_cast(basis));
}

// Self space multiplies on the right, about the object's own axes; otherwise on the left, about
// the world's. The axis may have any length but zero.
void GameObject::rotate(const glm::vec3& axis, float degrees, Space space) {
    glm::quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self) {
        set_local_rotation(local_.rotation * r);
    } else {
        set_rotation(r * rotation());
    }
}

glm::vec3 GameObject::transform_point(const glm::vec3& p) const {
    return glm::vec3(world_matrix() * glm::vec4(p, 1.0f));
}

glm::vec3 GameObject::inverse_transform_point(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(world_matrix()) * glm::vec4(p, 1.0f));
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->game_object_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // A remembered null for this type would otherwise hide the new component.
    forget_lookups();
    if (scene_) {
        scene_->register_component(raw);
        // On an inactive object this waits until refresh_active() switches it on.
        if (active_in_hierarchy_) scene_->awaken(*this);
    }
}

void GameObject::enter_scene(Scene* scene) {
    scene_ = scene;
    if (scene)
        for (auto& c : components_) scene->register_component(c.get());
    for (auto& ch : children_) ch->enter_scene(scene);
}

void GameObject::mark_destroyed() {
    // Once for the whole subtree: a scene's teardown marks thousands of objects.
    tree_changed();
    mark_subtree_destroyed();
}

// Only marks: the objects stay in their lists. Dropping life_ expires the weak pointers given out,
// and clearing the look-ups keeps get_component() from returning a destroyed component.
void GameObject::mark_subtree_destroyed() {
    destroyed_ = true;
    life_.reset();
    for (auto& c : components_) c->destroyed_ = true;
    forget_lookups();
    for (auto& ch : children_) ch->mark_subtree_destroyed();
}

std::unique_ptr<GameObject> GameObject::clone() const {
    auto copy = std::make_unique<GameObject>(name_);
    copy->layer_ = layer_;
    copy->active_self_ = active_self_;
    // The copy has no parent, so its own flag alone decides.
    copy->active_in_hierarchy_ = active_self_;
    copy->local_ = local_;
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        auto cc = c->clone();
        cc->game_object_ = copy.get();
        copy->components_.push_back(std::move(cc));
    }
    for (auto& ch : children_) {
        if (ch->destroyed_) continue;
        auto cc = ch->clone();
        cc->parent_ = copy.get();
        copy->children_.push_back(std::move(cc));
    }
    // Each child was cloned as if it were a root; this corrects those under an inactive copy. No
    // hooks run, as the copy has no scene.
    for (auto& ch : copy->children_) ch->refresh_active(copy->active_in_hierarchy_);
    return copy;
}

}  // namespace hw
