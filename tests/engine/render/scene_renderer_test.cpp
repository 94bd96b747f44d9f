#include "engine/render/scene_renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/headless/harness.h"
#include "engine/render/camera_component.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_target.h"
#include "engine/render/texture_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builders.h"
#include "engine/ui/ui_system.h"
#include "support/gl_fixture.h"

using SceneRendererTest = GlTest;

namespace {

std::shared_ptr<const hw::Mesh> unit_box() {
    hw::MeshBuilder b;
    b.set_slot(1);
    b.box({1, 1, 1});
    return std::make_shared<const hw::Mesh>(b.build());
}

hw::GameObject* add_box(hw::Scene& scene, const char* name, std::shared_ptr<const hw::Mesh> mesh,
                        glm::vec4 color) {
    hw::GameObject* o = scene.create(name);
    auto* r = o->add_component<hw::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material().set_color("_Col1", color);
    return o;
}

// A full-screen backdrop canvas behind everything, in one colour.
void add_backdrop(hw::Scene& scene, glm::vec4 color) {
    hw::GameObject* back = hw::create_canvas(scene, "backdrop", -1);
    hw::RectTransform* fill = hw::add_ui_child(*back, "fill");
    fill->stretch_to_parent();
    fill->game_object().add_component<hw::Image>()->color = color;
}

// A "Wm" label along the bottom of a canvas `width` wide.
hw::Text* add_label(hw::GameObject& canvas, float width) {
    hw::RectTransform* label = hw::add_ui_child(canvas, "label", {0, 0}, {0, 0}, {width, 30});
    label->pivot = {0, 0};
    auto* t = label->game_object().add_component<hw::Text>();
    t->text = "Wm";
    t->font_size = 24;
    return t;
}

// The scene drawn into a 64 x 64 target; pixel colours by position.
struct Frame {
    hw::Bitmap img;
    glm::ivec3 at(int x, int y) const {
        const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * 64 + x) * 4];
        return glm::ivec3(p[0], p[1], p[2]);
    }
};

Frame draw(hw::Renderer& renderer, hw::Scene& scene) {
    hw::RenderTarget target(64, 64);
    hw::SceneRenderer sr(renderer);
    sr.render(scene, {64, 64}, &target);
    return {renderer.read_back(&target)};
}

}  // namespace

// The world is drawn over a backdrop canvas and under a front canvas; inactive renderers are
// not drawn.
TEST_F(SceneRendererTest, BackdropWorldThenInterface) {
    hw::Harness h;
    hw::Ui::set_screen_size({64, 64});
    hw::Scene& scene = h.scene();
    hw::GameObject* cam = scene.create("camera");
    cam->set_local_position({0, 0, -5});
    cam->add_component<hw::CameraComponent>()->settings.clear_color = {1, 0, 0, 1};

    auto mesh = unit_box();
    add_box(scene, "box", mesh, {0, 1, 0, 1});
    hw::GameObject* hidden = add_box(scene, "hidden", mesh, {1, 1, 1, 1});
    hidden->set_local_position({1.5f, 1.5f, 0});
    hidden->set_active(false);

    add_backdrop(scene, {0, 0, 1, 1});
    hw::GameObject* front = hw::create_canvas(scene, "hud", 0);
    hw::RectTransform* corner = hw::add_ui_child(*front, "corner", {0, 1}, {0, 0}, {200, 200});
    corner->pivot = {0, 1};
    corner->game_object().add_component<hw::Image>()->color = {1, 1, 0, 1};
    h.frames(1);

    const Frame f = draw(*renderer, scene);
    auto at = [&](int x, int y) { return f.at(x, y); };
    EXPECT_EQ(at(2, 2), glm::ivec3(255, 255, 0)) << "front canvas on top";
    EXPECT_EQ(at(60, 60), glm::ivec3(0, 0, 255)) << "backdrop where the world is empty";
    EXPECT_GT(at(32, 32).y, 100) << "the box in the middle";
    EXPECT_EQ(at(32, 32).x, 0);
    EXPECT_EQ(at(46, 18), glm::ivec3(0, 0, 255)) << "the inactive box is not drawn";
}

// A model on the "UI" layer, seen by a camera that draws over the interface, shows on top of a
// canvas that covers the screen; the main camera leaves that layer out.
TEST_F(SceneRendererTest, UiLayerModelsDrawOverTheInterface) {
    hw::Harness h;
    hw::Ui::set_screen_size({64, 64});
    hw::Scene& scene = h.scene();
    const uint32_t ui_layer = 5;
    hw::GameObject* cam = scene.create("camera");
    cam->set_local_position({0, 0, -5});
    auto* main = cam->add_component<hw::CameraComponent>();
    main->settings.culling_mask = ~(1u << ui_layer);
    hw::GameObject* ui_cam = scene.create("ui camera");
    ui_cam->set_local_position({0, 0, -5});
    auto* over = ui_cam->add_component<hw::CameraComponent>();
    over->settings.culling_mask = 1u << ui_layer;
    over->over_interface = true;

    add_box(scene, "model", unit_box(), {0, 1, 0, 1})->set_layer(static_cast<int>(ui_layer));

    hw::GameObject* canvas = hw::create_canvas(scene, "hud");
    hw::RectTransform* cover = hw::add_ui_child(*canvas, "cover");
    cover->stretch_to_parent();
    cover->game_object().add_component<hw::Image>()->color = {1, 1, 0, 1};
    h.frames(1);

    const Frame f = draw(*renderer, scene);
    auto at = [&](int x, int y) { return f.at(x, y); };
    EXPECT_EQ(at(2, 2), glm::ivec3(255, 255, 0)) << "the canvas covers the rest";
    EXPECT_GT(at(32, 32).y, 100) << "the model in front of the canvas";
    EXPECT_EQ(at(32, 32).x, 0);
}

// Objects wholly under an opaque colour fill of the interface are left out; a see-through or
// partial cover keeps them, and so does a model drawn over the interface.
TEST_F(SceneRendererTest, ObjectsUnderOpaqueInterfaceAreNotDrawn) {
    struct Case {
        const char* name;
        glm::vec2 size;  // of the centred cover, in canvas units of a 64-unit-high screen
        float alpha;
        int drawn;
    };
    const Case cases[] = {
        {"opaque over the box", {40, 40}, 1.0f, 0},
        {"see-through", {40, 40}, 0.99f, 1},
        {"too small to hide all of it", {8, 8}, 1.0f, 1},
    };
    for (const Case& c : cases) {
        hw::Harness h;
        hw::Ui::set_screen_size({64, 64});
        hw::Scene& scene = h.scene();
        hw::GameObject* cam = scene.create("camera");
        cam->set_local_position({0, 0, -5});
        cam->add_component<hw::CameraComponent>();
        hw::GameObject* box = add_box(scene, "box", unit_box(), {0, 1, 0, 1});
        hw::GameObject* canvas = hw::create_canvas(scene, "hud");
        canvas->get_component<hw::Canvas>()->reference_resolution = {64, 64};
        hw::RectTransform* cover = hw::add_ui_child(*canvas, "cover", {0.5f, 0.5f}, {0, 0}, c.size);
        cover->game_object().add_component<hw::Image>()->color = {1, 1, 0, c.alpha};
        h.frames(1);

        // The interface's own draws count too: compare with the box switched off.
        auto instances = [&] {
            hw::RenderTarget target(64, 64);
            hw::SceneRenderer sr(*renderer);
            sr.render(scene, {64, 64}, &target);
            return sr.last_stats().instances;
        };
        const int with_box = instances();
        box->set_active(false);
        EXPECT_EQ(with_box - instances(), c.drawn) << c.name;
    }
}

// Bold asked of a face that has none is drawn thickened from the regular face.
TEST_F(SceneRendererTest, FakedBoldDrawsThickerGlyphs) {
    auto ink = [&](const char* text) {
        hw::Harness h;
        hw::Ui::set_screen_size({64, 64});
        hw::Scene& scene = h.scene();
        scene.create("camera")->add_component<hw::CameraComponent>()->settings.clear_color = {0, 0,
                                                                                              0, 1};
        hw::GameObject* canvas = hw::create_canvas(scene, "hud");
        canvas->get_component<hw::Canvas>()->reference_resolution = {64, 64};
        hw::RectTransform* box = hw::add_ui_child(*canvas, "text");
        box->stretch_to_parent();
        auto* t = box->game_object().add_component<hw::Text>();
        t->text = text;
        t->font = "Lobster";
        t->font_size = 40;
        t->color = {1, 0, 0, 1};
        h.frames(1);
        const Frame f = draw(*renderer, scene);
        int red = 0;
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++) red += f.at(x, y).x;
        return red;
    };
    const int regular = ink("ll"), bold = ink("<b>ll</b>");
    EXPECT_GT(regular, 0);
    EXPECT_GT(bold, regular * 1.15) << "regular " << regular << ", bold " << bold;
}

// After slow frames the world is drawn at half size over its backdrop and stretched: the box
// still shows where it did, while the interface (an opaque panel and a text over the backdrop)
// keeps every pixel it has at full resolution. Turned off, the whole picture is the
// full-resolution one.
TEST_F(SceneRendererTest, ASmallerWorldUnderAFullResolutionInterface) {
    constexpr int kSize = 128;
    hw::Harness h;
    hw::Ui::set_screen_size({kSize, kSize});
    hw::Scene& scene = h.scene();
    hw::GameObject* cam = scene.create("camera");
    cam->set_local_position({0, 0, -5});
    cam->add_component<hw::CameraComponent>()->settings.clear_color = {1, 0, 0, 1};
    // Turned a little, so that no edge of it lies on the half-size view's pixel borders.
    add_box(scene, "box", unit_box(), {0, 1, 0, 1})->set_local_euler({0.0f, 0.0f, 5.0f});
    add_backdrop(scene, {0.2f, 0.2f, 0.6f, 1});
    hw::GameObject* canvas = hw::create_canvas(scene, "hud");
    canvas->get_component<hw::Canvas>()->reference_resolution = {kSize, kSize};
    hw::RectTransform* panel = hw::add_ui_child(*canvas, "panel", {0, 1}, {3, -3}, {21, 13});
    panel->pivot = {0, 1};
    panel->game_object().add_component<hw::Image>()->color = {1, 1, 0, 1};
    hw::Text* t = add_label(*canvas, kSize);
    t->color = {1, 1, 1, 1};
    h.frames(1);

    hw::RenderTarget target(kSize, kSize);
    hw::SceneRenderer sr(*renderer);
    auto shot = [&] {
        sr.render(scene, {kSize, kSize}, &target);
        return renderer->read_back(&target);
    };
    const hw::Bitmap full = shot();
    for (int i = 0; i < hw::DynamicResolution::kWindow; i++) sr.resolution().add_frame(100.0);
    ASSERT_FLOAT_EQ(sr.resolution().scale(), 0.5f);
    const hw::Bitmap half = shot();

    auto px = [](const hw::Bitmap& b, int x, int y) { return glm::ivec3(b.pixel(x, y)); };
    // The box, coarser at its edges but whole in the middle.
    EXPECT_EQ(px(half, 64, 64), px(full, 64, 64));
    EXPECT_GT(px(half, 64, 64).y, 100);
    EXPECT_EQ(px(half, 64, 64).x, 0);
    int differ = 0, text_pixels = 0;
    for (int y = 0; y < kSize; y++)
        for (int x = 0; x < kSize; x++) {
            const bool box_area = x > 30 && x < 98 && y > 30 && y < 98;
            if (box_area) {
                differ += px(half, x, y) != px(full, x, y);
                continue;
            }
            // Everything but the box: the backdrop, the panel and the text, pixel for pixel.
            ASSERT_EQ(px(half, x, y), px(full, x, y)) << x << ", " << y;
            text_pixels += y >= kSize - 30 && px(full, x, y).x > 200;
        }
    EXPECT_GT(text_pixels, 30) << "the text is drawn";
    EXPECT_GT(differ, 0) << "the box is drawn smaller";
    EXPECT_EQ(px(full, 4, 4), glm::ivec3(255, 255, 0)) << "the panel";
    EXPECT_EQ(px(full, 2, 2), glm::ivec3(51, 51, 153)) << "the backdrop beside the panel";

    sr.resolution().set_enabled(false);
    const hw::Bitmap off = shot();
    EXPECT_EQ(off.rgba, full.rgba);
}

// A world and a picture kept from frame to frame and drawn again only where they changed give,
// frame after frame, the very pixels of drawing everything afresh: boxes moving and recoloured
// beside an opaque panel and under a see-through one and a text, over a backdrop, the
// see-through quad moving and pulsing, the text changing, a popup opening over a box that then
// moves under it and closing, the window resized and the view's scale changed, at full and half
// resolution. A still frame draws no model at all.
TEST_F(SceneRendererTest, AKeptWorldDrawnAgainWhereItChangedIsTheWholePicture) {
    constexpr int kSize = 128;
    for (const bool half : {false, true}) {
        hw::Harness h;
        hw::Ui::set_screen_size({kSize, kSize});
        hw::Scene& scene = h.scene();
        hw::GameObject* cam = scene.create("camera");
        cam->set_local_position({0, 0, -8});
        cam->add_component<hw::CameraComponent>()->settings.clear_color = {1, 0, 0, 1};
        auto mesh = unit_box();
        hw::GameObject* left = add_box(scene, "left", mesh, {0, 1, 0, 1});
        left->set_local_position({-2, 1, 0});
        hw::GameObject* right = add_box(scene, "right", mesh, {0, 0, 1, 1});
        right->set_local_position({2, -1, 1});
        hw::GameObject* behind = add_box(scene, "behind panel", mesh, {1, 1, 1, 1});
        behind->set_local_position({2.5f, 2.5f, 0});
        add_backdrop(scene, {0.2f, 0.2f, 0.6f, 1});
        hw::GameObject* canvas = hw::create_canvas(scene, "hud");
        canvas->get_component<hw::Canvas>()->reference_resolution = {kSize, kSize};
        hw::RectTransform* panel = hw::add_ui_child(*canvas, "panel", {1, 1}, {0, 0}, {50, 50});
        panel->pivot = {1, 1};
        panel->game_object().add_component<hw::Image>()->color = {1, 1, 0, 1};
        hw::RectTransform* dim = hw::add_ui_child(*canvas, "dim", {0, 0}, {0, 0}, {70, 70});
        dim->pivot = {0, 0};
        dim->game_object().add_component<hw::Image>()->color = {0, 0, 0, 0.5f};
        hw::Text* t = add_label(*canvas, kSize);
        hw::RectTransform* popup =
            hw::add_ui_child(*canvas, "popup", {0.5f, 0.5f}, {0, 0}, {80, 60});
        popup->game_object().add_component<hw::Image>()->color = {0, 0.6f, 0.3f, 1};
        popup->game_object().set_active(false);
        h.frames(1);

        glm::ivec2 size{kSize, kSize};
        auto resize = [&](glm::ivec2 to) {
            size = to;
            hw::Ui::set_screen_size(to);
        };
        hw::SceneRenderer kept(*renderer);
        if (half)
            for (int i = 0; i < hw::DynamicResolution::kWindow; i++)
                kept.resolution().add_frame(100.0);
        struct Step {
            const char* name;
            std::function<void()> change;
            bool no_model = false;  // nothing to draw again: the kept picture is shown
        };
        const auto still = [] {};
        const Step steps[] = {
            {"first", still},
            {"still", still},
            {"still again", still, true},
            {"the left box moved",
             [&] {
                 left->set_local_position({-1.8f, 1.1f, 0});
             }},
            {"the right box recoloured",
             [&] {
                 right->get_component<hw::MeshRenderer>()->material().set_color("_Col1",
                                                                                {1, 0, 1, 1});
             }},
            {"both moved",
             [&] {
                 left->set_local_position({-2, 0.5f, 0});
                 right->set_local_position({1.5f, -1, 1});
             }},
            {"the box behind the panel moved",
             [&] {
                 behind->set_local_position({2.4f, 2.5f, 0});
             }},
            {"still after the boxes", still, true},
            {"the camera moved",
             [&] {
                 cam->set_local_position({0.2f, 0, -8});
             }},
            {"still after the camera", still},
            {"still after the camera again", still, true},
            {"the see-through quad moved",
             [&] {
                 dim->anchored_position = {2, 1};
             }},
            {"the see-through quad and a box moved",
             [&] {
                 dim->anchored_position = {3, 1};
                 right->set_local_position({1.4f, -1, 1});
             }},
            {"still after the quad", still, true},
            {"the text changed", [&] { t->text = "Wn"; }},
            {"still after the text", still},
            {"still after the text again", still, true},
            {"the left box went", [&] { left->set_active(false); }},
            {"still after it went", still},
            {"still at last", still, true},
            {"the see-through quad pulsed",
             [&] { dim->game_object().get_component<hw::Image>()->color.a = 0.4f; }},
            {"still after the pulse", still, true},
            {"a popup opened", [&] { popup->game_object().set_active(true); }},
            {"still under the popup", still},
            {"still under the popup again", still, true},
            {"a box moved under the popup",
             [&] {
                 right->set_local_position({0.2f, 0.1f, 1});
             }},
            {"the popup closed", [&] { popup->game_object().set_active(false); }},
            {"still after the popup", still},
            {"still after the popup again", still, true},
            {"the window resized",
             [&] {
                 resize({96, kSize});
             }},
            {"still after the resize", still},
            {"still after the resize again", still, true},
            {"a box moved after the resize",
             [&] {
                 right->set_local_position({0.4f, 0.1f, 1});
             }},
            {"the view's scale changed", [&] { kept.resolution().set_enabled(false); }},
            {"still after the scale", still},
            {"still after the scale again", still, true},
            {"the window resized back",
             [&] {
                 resize({kSize, kSize});
             }},
            {"still after it all", still},
            {"still after it all again", still, true},
        };
        for (const Step& s : steps) {
            s.change();
            hw::RenderTarget target(size.x, size.y);
            kept.render(scene, size, &target);
            const hw::Bitmap got = renderer->read_back(&target);
            const int kept_instances = kept.last_stats().instances;
            hw::SceneRenderer fresh(*renderer);
            fresh.resolution().set_enabled(kept.resolution().enabled());
            if (half)
                for (int i = 0; i < hw::DynamicResolution::kWindow; i++)
                    fresh.resolution().add_frame(100.0);
            fresh.render(scene, size, &target);
            const hw::Bitmap want = renderer->read_back(&target);
            ASSERT_EQ(kept.resolution().scale(), fresh.resolution().scale());
            EXPECT_TRUE(got.rgba == want.rgba) << s.name << (half ? ", half" : "");
            if (s.no_model) {
                EXPECT_LT(kept_instances, fresh.last_stats().instances) << s.name;
            }
        }
    }
}
