/*
 * Builds a showcase scene in two halves: build_world lays out the 3D part (camera, light, tiled
 * floor, crates, a turning figure, a scrolling line and sparks), then build_panel puts a canvas
 * with text and a button over it. The builders create objects and set their fields; movement
 * afterwards comes from DemoMotion and the engine's own components. Meshes are made once per shape
 * and shared by pointer among hundreds of boxes, while colour is set per object on its renderer's
 * material.
 */
#include "game/scenes/engine_demo_scene.h"

#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/clip_loader.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/camera_component.h"
#include "engine/render/effect_renderers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builders.h"
#include "game/level/level_random.h"

namespace {

const glm::vec4 kPalette[] = {
    {1.00f, 0.42f, 0.42f, 1}, {1.00f, 0.78f, 0.25f, 1}, {0.45f, 0.85f, 0.45f, 1},
    {0.35f, 0.65f, 1.00f, 1}, {0.78f, 0.50f, 1.00f, 1}, {1.00f, 0.60f, 0.85f, 1},
};

// Spins its object about y and scrolls the line's texture, so motion shows in the demo.
struct DemoMotion : hw::ComponentOf<DemoMotion> {
    // A full turn takes 12 seconds at the default 30. Zero leaves only the texture scroll, which
    // is how the line uses this component.
    float degrees_per_second = 30;
    void update() override {
        // Scaling by the frame's delta keeps the speed the same at different frame rates.
        game_object().rotate({0, 1, 0},
                             degrees_per_second * static_cast<float>(hw::Time::delta_time()));
        // The offset is taken from the running time, not summed up frame by frame, so it needs no
        // state. An object without a LineRenderer, such as the figure, just turns.
        if (auto* line = game_object().get_component<hw::LineRenderer>())
            line->material.set_float("_OffsetX", static_cast<float>(-hw::Time::time()));
    }
};

// A bevel of zero or less gives a plain box. The mesh is const because many renderers hold the
// same one, so a change to it would show on all of them.
std::shared_ptr<const hw::Mesh> box_mesh(glm::vec3 size, float bevel) {
    hw::MeshBuilder b;
    b.set_slot(1);
    if (bevel > 0)
        b.rounded_box(size, bevel);
    else
        b.box(size);
    return std::make_shared<const hw::Mesh>(b.build());
}

hw::GameObject* add_box(hw::Scene& scene, hw::GameObject* parent,
                        const std::shared_ptr<const hw::Mesh>& mesh, glm::vec3 at,
                        glm::vec4 color) {
    hw::GameObject* o = scene.create("box", parent);
    o->set_local_position(at);
    auto* r = o->add_component<hw::MeshRenderer>();
    r->mesh = mesh;
    r->material().set_color("_Col1", color);
    return o;
}

void build_world(hw::Scene& scene) {
    hw::GameObject* cam = scene.create("camera");
    // x = 14.5 is the middle of the tiles, whose positions run from 0 to 29, and the figure stands
    // at the same x.
    cam->set_local_position({14.5f, 15.0f, -7.0f});
    cam->look_at({14.5f, 0.0f, 11.0f});
    auto* camera = cam->add_component<hw::CameraComponent>();
    camera->settings.fov_y_degrees = 50;
    camera->settings.clear_color = {0.55f, 0.78f, 0.95f, 1};

    hw::GameObject* sun = scene.create("light");
    sun->look_at(glm::vec3(-0.35f, -0.8f, 0.45f));
    sun->add_component<hw::DirectionalLightComponent>();

    hw::GameObject* floor = scene.create("floor");
    hw::MeshBuilder tb;
    tb.set_slot(1);
    // A quarter turn backwards about x, in radians, takes +z to +y and so lays the quad flat. It
    // is set before quad() so that it applies to the new vertices.
    tb.set_transform(glm::rotate(glm::mat4(1), -1.5707963f, glm::vec3(1, 0, 0)));
    tb.quad({0.96f, 0.96f});
    auto tile = std::make_shared<const hw::Mesh>(tb.build());
    // Tiles sit one unit apart and are 0.96 wide, which leaves a 0.04 gap as the grid line. An
    // even x + z takes palette entry 3 and an odd one entry 1: (0, 0) is blue and (0, 1) amber, a
    // checkerboard of 900 tiles.
    for (int x = 0; x < 30; x++)
        for (int z = 0; z < 30; z++)
            add_box(scene, floor, tile, {x, 0.0f, z},
                    kPalette[(x + z) % 2 == 0 ? 3 : 1] * glm::vec4(1, 1, 1, 1));

    // A few hundred crates, placed by a seeded generator so every run looks the same.
    hw::GameObject* crates = scene.create("crates");
    auto crate = box_mesh({0.8f, 0.8f, 0.8f}, 0.1f);
    LevelRandom rand(42);
    for (int i = 0; i < 300; i++) {
        // The draws happen in a fixed order, and the colour is drawn even for a crate that is then
        // skipped. Moving the skip above the colour draw would shift the sequence and rearrange
        // the crates that follow.
        int x = rand.Next(1, 29), z = rand.Next(2, 29), h = rand.Next(0, 3);
        glm::vec4 color = kPalette[rand.Next(0, 6)];
        // Keeps x 11 to 18 and z 8 to 15 free, a square centred on the figure at (14.5, 11.5).
        if (x > 10 && x < 19 && z > 7 && z < 16) continue;
        // A crate is 0.8 high, so a centre at 0.4 rests on the floor. Each level adds 0.82,
        // leaving 0.02 between stacked crates: level 1 is centred at 1.22.
        add_box(scene, crates, crate, {x, 0.4f + 0.82f * h, z}, color);
    }

    hw::GameObject* figure = scene.instantiate(*hw::ModelLibrary::get("Test/shopper"),
                                               {14.5f, 0, 11.5f}, glm::quat(1, 0, 0, 0));
    figure->set_name("figure");
    figure->set_local_scale(glm::vec3(2.0f));
    figure->add_component<DemoMotion>();
    // A model can be split into several renderers, so the colours go to those found under the
    // figure and not to one alone.
    for (auto* r : figure->get_components_in_children<hw::MeshRenderer>()) {
        r->set_color_all("_Col1", {0.2f, 0.55f, 1.0f, 1});
        r->set_color_all("_Col2", {1.0f, 0.85f, 0.2f, 1});
        r->set_color_all("_Col3", {1.0f, 0.8f, 0.65f, 1});
        r->set_color_all("_Col4", {0.25f, 0.25f, 0.35f, 1});
        r->set_color_all("_Col5", {1.0f, 0.3f, 0.3f, 1});
    }

    hw::GameObject* path = scene.create("line");
    auto* line = path->add_component<hw::LineRenderer>();
    line->points = {{3, 0.05f, 4}, {9, 0.05f, 6}, {12, 0.05f, 10}, {14.5f, 0.05f, 11.5f}};
    line->width = 0.35f;
    line->color = {1, 1, 1, 1};
    path->add_component<DemoMotion>()->degrees_per_second = 0;

    hw::GameObject* sparks = scene.create("particles");
    sparks->set_local_position({14.5f, 4.5f, 11.5f});
    hw::ParticleSettings ps;
    ps.rate = 30;
    // Rising at 3 against a pull of 6, a spark peaks after 0.5 seconds, 0.75 units up, before the
    // randomness is added.
    ps.start_velocity = {0, 3, 0};
    ps.velocity_randomness = 2.0f;
    ps.gravity = {0, -6, 0};
    auto* emitter = sparks->add_component<hw::ParticleEmitter>(ps);
    emitter->play_on_start_burst = 40;
}

void build_panel(hw::Scene& scene) {
    hw::GameObject* canvas = hw::create_canvas(scene, "Canvas");
    hw::RectTransform* panel = hw::add_ui_child(*canvas, "panel", {0, 1}, {40, -40}, {780, 840});
    // Anchor and pivot are both the top left corner, so {40, -40} is the gap between the panel's
    // corner and the canvas's.
    panel->pivot = {0, 1};
    auto* bg = panel->game_object().add_component<hw::Image>();
    bg->sprite = "panel";
    bg->type = hw::Image::Type::Sliced;
    bg->color = {1, 1, 1, 1};

    hw::RectTransform* title =
        hw::add_ui_child(panel->game_object(), "title", {0.5f, 1}, {0, -60}, {700, 90});
    auto* t = title->game_object().add_component<hw::Text>();
    t->text =
        "HOARDWICK <sprite=\"emoji_sheet\" name=\"emoji_sheet_0\"> <color=#FFC83D>ENGINE</color>";
    t->font = "BebasNeue";
    t->font_size = 72;
    t->alignment = hw::TextAlignment::Center;
    t->color = {1, 1, 1, 1};
    t->outline_color = {0.17f, 0.14f, 0.25f, 1};
    t->outline_width = 5;

    hw::RectTransform* body =
        hw::add_ui_child(panel->game_object(), "languages", {0.5f, 1}, {0, -130}, {700, 520});
    // The pivot on the top edge pins the first line, so a taller box would grow downwards only.
    body->pivot = {0.5f, 1};
    auto* b = body->game_object().add_component<hw::Text>();
    b->text =
        "<b>ENGLISH</b> Grab the rolls!\n"
        "<b>FRANÇAIS</b> Attrapez les rouleaux !\n"
        "<b>ESPAÑOL</b> ¡Agarra los rollos!\n"
        "<b>ITALIANO</b> Prendi i rotoli!\n"
        "<b>PORTUGUÊS</b> Pegue os rolos!\n"
        "<b>BAHASA INDONESIA</b> Ambil gulungannya!\n"
        "<b>TIẾNG VIỆT</b> <color=#1F9E4A>Lấy cuộn giấy đi!</color>";
    b->font_size = 38;
    b->line_spacing = 1.1f;
    b->color = {0.17f, 0.14f, 0.25f, 1};

    hw::RectTransform* btn =
        hw::add_ui_child(panel->game_object(), "play_sound", {0.5f, 0}, {0, 70}, {360, 96});
    auto* img = btn->game_object().add_component<hw::Image>();
    img->sprite = "button_wide";
    img->type = hw::Image::Type::Sliced;
    img->color = {0.36f, 0.84f, 0.36f, 1};
    // Captures nothing, so it can run long after the builder has returned. The clip is asked for
    // at each press, and if none comes back the button stays silent.
    btn->game_object().add_component<hw::Button>()->on_click.push_back([] {
        if (auto clip = hw::LoadClip("Assets/Sounds/sfx_coins"))
            hw::Audio::get().play_one_shot(clip);
    });
    hw::RectTransform* label =
        hw::add_ui_child(btn->game_object(), "label", {0.5f, 0.5f}, {0, 4}, {340, 80});
    auto* lt = label->game_object().add_component<hw::Text>();
    lt->text = "PLAY SOUND";
    lt->font = "BebasNeue";
    lt->font_size = 52;
    lt->alignment = hw::TextAlignment::Center;
    lt->outline_color = {0.17f, 0.14f, 0.25f, 1};
    lt->outline_width = 4;
}

}  // namespace

void BuildEngineDemoScene(hw::Scene& scene) {
    build_world(scene);
    build_panel(scene);
}
