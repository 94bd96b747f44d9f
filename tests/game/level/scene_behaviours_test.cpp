/*
 * Checks three scene components by driving them directly or through a headless harness that
 * advances frames or physics steps. The canvas scaler is tested first as plain arithmetic and then
 * through its effect on a real canvas. The rotation test compares the accumulated angle with the
 * rotation shown on the object, which differ by one step.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/headless/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_builders.h"
#include "engine/ui/ui_system.h"
#include "game/level/canvas_ratio_scaler.h"
#include "game/level/conditional_scale.h"
#include "game/level/rotate.h"

TEST(SceneBehaviours, AspectRatioCanvasScalerByScreenShape) {
    AspectRatioCanvasScaler scaler;
    scaler.scaleIphone = 1.2f;
    scaler.scaleIpad = 1.0f;
    struct Case {
        float w, h, scale;
    };
    // The two scales belong to the shapes 1.44 and 2.16, and other shapes lie on the line through
    // them. 1.8 is halfway, so it gives 1.1; 2.88 is twice the span from 1.44, so 1.0 + 2 * 0.2 =
    // 1.4.
    for (const Case c : {Case{2160, 1000, 1.2f}, Case{1440, 1000, 1.0f}, Case{1800, 1000, 1.1f},
                         Case{2880, 1000, 1.4f}}) {  // wider than a phone extrapolates
        EXPECT_NEAR(scaler.ScaleFor(c.w / c.h), c.scale, 1e-5f) << c.w;
    }
    // On a canvas the factor multiplies the fit-the-height scale.
    hw::Harness harness;
    hw::Ui::set_screen_size({2160, 1000});
    hw::GameObject* canvas = hw::create_canvas(harness.scene(), "canvas");
    auto* on_canvas = canvas->add_component<AspectRatioCanvasScaler>();
    on_canvas->scaleIphone = 1.2f;
    // The scale factor is read only after a frame has run with the component in place: 1000 / 1080
    // * 1.2 is about 1.111.
    harness.frames(1);
    EXPECT_NEAR(canvas->get_component<hw::Canvas>()->scale_factor(), 1000.0f / 1080.0f * 1.2f,
                1e-4f);
}

TEST(SceneBehaviours, RotateTurnsItsAxisEveryPhysicsStep) {
    hw::Harness harness;
    for (auto [axis, vector] : {std::pair{Rotate::axis::axis_x, glm::vec3(1, 0, 0)},
                                std::pair{Rotate::axis::axis_y, glm::vec3(0, 1, 0)},
                                std::pair{Rotate::axis::axis_z, glm::vec3(0, 0, 1)}}) {
        hw::GameObject* o = harness.scene().create("spinner");
        auto* r = o->add_component<Rotate>();
        r->rate = 2;
        r->rotate_axis = axis;
        harness.physics_steps(51);
        // 50 steps of 2 degrees, shown by the step after them.
        const glm::quat expected = glm::angleAxis(glm::radians(100.0f), vector);
        // A quaternion and its negation are the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(o->local_rotation(), expected)), 1.0f, 1e-5f);
        // The counter already includes the 51st step: 51 * 2 = 102, while the object still shows
        // 100 degrees.
        EXPECT_FLOAT_EQ(r->t, 102.0f);
        harness.scene().destroy(o);
    }
    // An axis out of range only counts.
    hw::GameObject* o = harness.scene().create("odd");
    auto* r = o->add_component<Rotate>();
    r->rate = 5;
    r->rotate_axis = static_cast<Rotate::axis>(7);
    harness.physics_steps(3);
    EXPECT_FLOAT_EQ(r->t, 15.0f);
    // glm takes w first, so this is the identity rotation.
    EXPECT_EQ(o->local_rotation(), glm::quat(1, 0, 0, 0));
}

TEST(SceneBehaviours, ConditionalScaleAtRunTimeAndInTheEditor) {
    hw::Harness harness;
    hw::GameObject* o = harness.scene().create("scaled");
    auto* c = o->add_component<ConditionalScale>();
    EXPECT_EQ(o->local_scale(), glm::vec3(1.0f));
    c->editorScale = 3;
    c->ApplyEditorScale();
    EXPECT_EQ(o->local_scale(), glm::vec3(3.0f));
}
