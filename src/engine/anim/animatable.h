#pragma once
#include <string_view>

#include "engine/anim/animation_clip.h"

namespace hw {

// How a component exposes named floats to animation clips and receives their events.
//
// A clip track names an object by its path below the animated object and a property. The
// transform (position.x/y/z, rotation.x/y/z in Euler degrees, quaternion.x/y/z/w, scale.x/y/z)
// and the active flag ("active", on above 0.5) are built in. Any other name is looked up on the
// target object's components, in their order: the first component that derives from Animatable
// and returns a non-null pointer from anim_property owns the property. Clip events go to the
// handlers registered with Animation::on_event and to every Animatable component of the animated
// object itself.
//
// Return pointers into the component itself and decide by name each time: nothing is cached, so
// a template copy (ComponentOf clone) animates its own fields, and a destroyed component is
// never written. UI components use the names "anchored_position.x", "anchored_position.y",
// "size.x", "size.y", "color.r", "color.g", "color.b", "color.a" and "alpha"; game components
// use their field names:
//
//     struct anm_commands : hw::ComponentOf<anm_commands>, hw::Animatable {
//         float tally_points_t = 0;
//         float* anim_property(std::string_view name) override {
//             return name == "tally_points_t" ? &tally_points_t : nullptr;
//         }
//         bool on_anim_event(const hw::AnimEvent& e) override {
//             if (e.name == "SfxCoins") SfxCoins();
//             else return false;
//             return true;
//         }
//     };
class Animatable {
public:
    virtual ~Animatable() = default;

    // The float behind this name, or null when the component has no such property.
    virtual float* anim_property(std::string_view name) = 0;
    // Called once per sample after it wrote one or more of this component's properties, for
    // components that keep derived state (layout, vertex colours) to refresh it.
    virtual void on_anim_properties_written() {}
    // An event of a clip playing on this component's object; true when the name was handled.
    virtual bool on_anim_event(const AnimEvent& event) {
        (void)event;
        return false;
    }

protected:
    Animatable() = default;
    Animatable(const Animatable&) = default;
    Animatable& operator=(const Animatable&) = default;
};

}  // namespace hw
