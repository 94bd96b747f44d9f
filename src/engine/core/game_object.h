#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace hw {

class Scene;

// A named node of a scene: transform, active flag, layer, children and components. Objects
// outside any scene are templates: copying one into a scene (Scene::instantiate) gives an
// independent object whose components then awake. Components find the parts they need by name
// in awake or start, so a copy never points into its template.
class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string name) {
        name_ = std::move(name);
        tree_changed();
    }
    int layer() const { return layer_; }
    void set_layer(int layer, bool include_children = false);

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);
    bool destroyed() const { return destroyed_; }
    // Expires when the object is destroyed, so work that finishes later (an asset load) can
    // tell whether the object it was for is still there without touching a freed object.
    std::weak_ptr<const void> life() const { return life_; }
    Scene* scene() const { return scene_; }

    // Hierarchy. Re-parenting keeps the world placement unless told otherwise; a null parent
    // makes it a root of its scene.
    GameObject* parent() const { return parent_; }
    void set_parent(GameObject* parent, bool keep_world = true);
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    size_t child_count() const { return children_.size(); }
    GameObject* child(size_t i) const { return children_.at(i).get(); }
    int sibling_index() const;
    // "a/b/c" walks direct children by name; a plain name is a direct child.
    GameObject* find(std::string_view path) const;
    // Depth-first search among all descendants.
    GameObject* find_descendant(std::string_view name) const;
    // Adds a new empty child (templates and scene objects alike).
    GameObject* add_child(std::string name);
    bool is_descendant_of(const GameObject* ancestor) const;
    // Changes whenever an object below this one is added, removed, renamed or destroyed, so what
    // find() answers can only have changed when this did (animations keep their look-ups by it).
    uint64_t tree_version() const { return tree_version_; }

    // Transform, local and world.
    const glm::vec3& local_position() const { return local_.position; }
    const glm::quat& local_rotation() const { return local_.rotation; }
    const glm::vec3& local_scale() const { return local_.scale; }
    void set_local_position(const glm::vec3& p);
    void set_local_rotation(const glm::quat& q);
    void set_local_scale(const glm::vec3& s);
    void set_local_euler(const glm::vec3& degrees) { set_local_rotation(euler_degrees(degrees)); }
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossy_scale() const;
    void set_position(const glm::vec3& p);
    void set_rotation(const glm::quat& q);
    const glm::mat4& world_matrix() const;
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    // Turns the object so that its forward (+z) points at the target.
    void look_at(const glm::vec3& target, const glm::vec3& world_up = glm::vec3(0, 1, 0));
    void rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    glm::vec3 transform_point(const glm::vec3& local_point) const;
    glm::vec3 inverse_transform_point(const glm::vec3& world_point) const;

    // Components.
    template <class T, class... Args>
    T* add_component(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    // Answers are remembered per type until the object's components change: the interface walks
    // ask every object for the same few types each frame.
    template <class T>
    T* get_component() const {
        const std::type_info* type = &typeid(T);
        for (const auto& [known, found] : lookups_)
            if (known == type) return static_cast<T*>(found);
        T* first = nullptr;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) {
                first = t;
                break;
            }
        lookups_.emplace_back(type, const_cast<void*>(static_cast<const void*>(first)));
        return first;
    }
    template <class T>
    std::vector<T*> get_components() const {
        std::vector<T*> out;
        if (!get_component<T>()) return out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
        return out;
    }
    // Itself first, then descendants depth-first; inactive ones too.
    template <class T>
    T* get_component_in_children() const {
        if (T* t = get_component<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->get_component_in_children<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_components_in_children() const {
        std::vector<T*> out;
        collect_in_children(out);
        return out;
    }
    template <class T>
    T* get_component_in_parent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->get_component<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // A deep, independent copy outside any scene.
    std::unique_ptr<GameObject> clone() const;

private:
    friend class Scene;
    friend class Component;

    template <class T>
    void collect_in_children(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
        for (auto& ch : children_) ch->collect_in_children(out);
    }
    void attach(std::unique_ptr<Component> c);
    void mark_dirty();
    void refresh_active(bool parent_active);
    void enter_scene(Scene* scene);
    void mark_destroyed();
    void mark_subtree_destroyed();
    void forget_lookups() { lookups_.clear(); }
    std::unique_ptr<GameObject> detach_child(GameObject* child);
    // Moves on the tree version of this object and of every ancestor.
    void tree_changed();

    std::string name_;
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroyed_ = false;
    std::shared_ptr<const void> life_ = std::make_shared<char>(0);
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    LocalTransform local_;
    // Type asked for -> first live component of that type (or null); cleared on any change.
    mutable std::vector<std::pair<const std::type_info*, void*>> lookups_;
    mutable glm::mat4 world_{1.0f};
    mutable bool world_dirty_ = true;
    uint64_t tree_version_ = 0;
};

}  // namespace hw
