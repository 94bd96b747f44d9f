#pragma once

namespace hw {

// The static `Instance` of a scene controller: set when its object is created, cleared when that
// same object goes away, so a stale pointer never outlives its scene.
template <class T>
class HasInstance {
public:
    static inline T* Instance = nullptr;

protected:
    HasInstance() { Instance = static_cast<T*>(this); }
    HasInstance(const HasInstance&) { Instance = static_cast<T*>(this); }
    ~HasInstance() {
        if (Instance == static_cast<T*>(this)) Instance = nullptr;
    }
};

}  // namespace hw
