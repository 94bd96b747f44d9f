#pragma once

namespace hw {

template <class T>
class HasInstance;

// Reads like a `T*`; converts only once the object is fully built.
template <class T>
class InstanceSlot {
public:
    T* get() const { return slot_ ? static_cast<T*>(slot_) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    explicit operator bool() const { return slot_ != nullptr; }

private:
    friend class HasInstance<T>;
    HasInstance<T>* slot_ = nullptr;
};

// The static `Instance` of a scene controller: set when its object is created, cleared when that
// same object goes away, so a stale pointer never outlives its scene.
template <class T>
class HasInstance {
public:
    static inline InstanceSlot<T> Instance;

protected:
    HasInstance() { Instance.slot_ = this; }
    HasInstance(const HasInstance&) { Instance.slot_ = this; }
    ~HasInstance() {
        if (Instance.slot_ == this) Instance.slot_ = nullptr;
    }
};

}  // namespace hw
