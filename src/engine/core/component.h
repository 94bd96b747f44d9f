#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/routine.h"

namespace hw {

class GameObject;
class Scene;

// Behaviour attached to a scene object. The engine calls the hooks in this order: awake when the
// component enters a live scene, on_enable/on_disable as it becomes (in)active, start before its
// first step, then the steps while active, on_destroy when it is removed at the end of a frame.
class Component {
public:
    virtual ~Component() = default;

    GameObject& game_object() const { return *game_object_; }
    Scene* scene() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool is_active_and_enabled() const;
    bool destroyed() const { return destroyed_; }

    // Starts a timed routine owned by this component: it runs at once up to its first wait and
    // ends when the component or its object is destroyed.
    RoutineHandle start_routine(Routine routine);
    void stop_routine(RoutineHandle handle);
    void stop_all_routines();

    virtual void awake() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixed_update() {}
    virtual void late_update() {}
    virtual void on_destroy() {}

    // Copies for template instantiation; see ComponentOf.
    virtual std::unique_ptr<Component> clone() const = 0;

    // Which of the loop's steps the component has, so the scene calls only those; kStart when
    // it has a start of its own (one with neither steps nor start is in no step list).
    enum Step : unsigned { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kStart = 8 };
    virtual unsigned steps() const { return kFixedUpdate | kUpdate | kLateUpdate | kStart; }

protected:
    Component() = default;
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* game_object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool enable_notified_ = false;
    // Which of the scene's per-step lists still hold it (bit 1 << step index).
    unsigned char in_step_lists_ = 0;
    // steps(), read once when the scene takes it in: the step loops ask every frame.
    unsigned char steps_ = 0;
    // Its place in the scene's list of components, so leaving it costs no search.
    size_t scene_index_ = 0;
};

// The steps (and start) a component class overrides: a hook it leaves alone still names
// Component's.
template <class Derived>
constexpr unsigned overridden_steps() {
    using Hook = void (Component::*)();
    unsigned steps = 0;
    if constexpr (!std::is_same_v<decltype(&Derived::fixed_update), Hook>)
        steps |= Component::kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&Derived::update), Hook>) steps |= Component::kUpdate;
    if constexpr (!std::is_same_v<decltype(&Derived::late_update), Hook>)
        steps |= Component::kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&Derived::start), Hook>) steps |= Component::kStart;
    return steps;
}

// Gives a component its copy for templates from its copy constructor, and its steps.
template <class Derived>
class ComponentOf : public Component {
public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    unsigned steps() const override { return overridden_steps<Derived>(); }
};

}  // namespace hw
