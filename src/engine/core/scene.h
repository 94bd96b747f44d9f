#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"

namespace hw {

// The live objects of one loaded scene and the per-step calls into their components, in
// creation order. Destruction is deferred to the end of the frame.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }

    GameObject* create(std::string name, GameObject* parent = nullptr);
    // Spawns a copy of the template (an object outside any scene, or one of this scene).
    GameObject* instantiate(const GameObject& prototype, GameObject* parent = nullptr);
    GameObject* instantiate(const GameObject& prototype, const glm::vec3& position,
                            const glm::quat& rotation, GameObject* parent = nullptr);
    void destroy(GameObject* object);
    void destroy(Component* component);
    // Takes an object that was built outside the scene (a template turned live).
    GameObject* adopt(std::unique_ptr<GameObject> object, GameObject* parent = nullptr);

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // A root by name, or a path "root/child/grandchild".
    GameObject* find(std::string_view path) const;
    // Any object by name, depth-first from the roots.
    GameObject* find_anywhere(std::string_view name) const;

    template <class T>
    T* find_component() const {
        for (const auto& [c, t] : matching<T>())
            if (!c->destroyed()) return static_cast<T*>(t);
        return nullptr;
    }
    template <class T>
    std::vector<T*> find_components() const {
        std::vector<T*> out;
        for (const auto& [c, t] : matching<T>())
            if (!c->destroyed()) out.push_back(static_cast<T*>(t));
        return out;
    }
    size_t component_count() const { return components_.size() - component_holes_; }

    // The loop's calls.
    void fixed_update();
    void update();
    void late_update();
    void flush_destroyed();
    // Destroys everything (scene unload).
    void clear();

private:
    friend class GameObject;
    // The components of one type: the renderer and the game ask for the same types every
    // frame. Each list is kept up to date as components come and go, which in a running level
    // is nearly every frame.
    struct Matches {
        uint64_t version = 0;
        void* (*cast)(Component*) = nullptr;             // the component as T*, or nullptr
        std::vector<std::pair<Component*, void*>> list;  // each with its pointer as T*
    };
    template <class T>
    const std::vector<std::pair<Component*, void*>>& matching() const {
        Matches& m = by_type_[std::type_index(typeid(T))];
        if (m.version != components_version_) {
            m.cast = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
            m.list.clear();
            for (Component* c : components_)
                if (c)
                    if (void* t = m.cast(c)) m.list.emplace_back(c, t);
            m.version = components_version_;
        }
        return m.list;
    }

    void register_component(Component* c);
    void awaken(GameObject& object);
    template <class Step>
    void step(Component::Step phase, Step fn);
    std::unique_ptr<GameObject> take(GameObject* object);

    void forget_components(const std::vector<Component*>& gone);
    void drop_roots(const std::vector<GameObject*>& gone);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    // In creation order; a removed one leaves a null until the holes are half the list.
    std::vector<Component*> components_;
    size_t component_holes_ = 0;
    // Per step, in creation order: the components that have it, and those not started yet
    // (start comes before whichever step runs first).
    std::vector<Component*> stepping_[3];
    uint64_t components_version_ = 1;
    mutable std::unordered_map<std::type_index, Matches> by_type_;
    std::vector<GameObject*> pending_objects_;
    std::vector<Component*> pending_components_;
    bool has_removed_ = false;
};

}  // namespace hw
