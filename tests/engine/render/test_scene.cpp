/*
 * Fills a scene with meshes, per-object materials and draw lists that a renderer test can take as
 * they are. The constructor builds what is shared: meshes, figure parts with their matrices, and
 * two painted textures. Each adder then makes its own materials and appends entries that point at
 * those meshes and materials, so the scene has to outlive whatever reads its lists. The two
 * factories at the end run the adders with fixed numbers and set the camera, and nothing in them
 * is drawn from chance, so each call gives the same scene.
 */
#include "test_scene.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/model_mesh.h"

namespace {

std::filesystem::path model_path(const char* name) {
    return std::filesystem::path(HW_SOURCE_ASSETS) / "Models/Test" / name;
}

std::shared_ptr<hw::Mesh> single_mesh(const hw::MeshBuilder& b) {
    return std::make_shared<hw::Mesh>(b.build());
}

// Walks the recipe tree depth first, multiplying each node's local matrix onto its parent's. Only
// nodes with shapes are stored, mesh and matrix together, so index i means the same node in both
// vectors. A node without shapes still hands its matrix down, or its children would lose that part
// of their placement.
void collect_nodes(const hw::ModelRecipe& recipe, const hw::RecipeNode& node,
                   const glm::mat4& parent, TestScene& scene) {
    const glm::mat4 m = parent * hw::local_matrix(node.position, node.rotation, node.scale);
    if (!node.shapes.empty()) {
        scene.figure_meshes.push_back(
            std::make_shared<hw::Mesh>(hw::build_node_mesh(recipe, node)));
        scene.figure_node_matrices.push_back(m);
    }
    for (const hw::RecipeNode& c : node.children) collect_nodes(recipe, c, m, scene);
}

// Two eyes and a smile on transparent ground.
std::shared_ptr<hw::Texture> make_face() {
    hw::Bitmap img(64, 32);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 64; x++) {
            for (float cx : {18.0f, 46.0f}) {
                const float dx = (x + 0.5f - cx) / 9.0f, dy = (y + 0.5f - 12.0f) / 10.0f;
                // r is the squared distance in units of the eye's radii (9 across, 10 down), so 1
                // is the rim of the white and 0.3 puts the pupil's edge at about 0.55 of the way
                // out. The pupil is written second to cover the white.
                const float r = dx * dx + dy * dy;
                if (r < 1.0f) img.set_pixel(x, y, {255, 255, 255, 255});
                if (r < 0.3f) img.set_pixel(x, y, {20, 20, 30, 255});
            }
            // mx runs from -1 to 1 over the mouth's 20 pixels. The curve lies at y = 24 at the
            // corners and 27 in the middle, and rows count downward, so it sags into a smile; the
            // test below gives it a thickness of 3 pixels.
            const float mx = (x + 0.5f - 32.0f) / 10.0f,
                        my = y + 0.5f - 24.0f - 3.0f * (1 - mx * mx);
            if (std::fabs(mx) < 1.0f && std::fabs(my) < 1.5f)
                img.set_pixel(x, y, {120, 30, 40, 255});
        }
    return hw::Texture::from_image(img);
}

// A chevron pointing along +u, for the scrolling guide line.
std::shared_ptr<hw::Texture> make_arrow() {
    hw::Bitmap img(32, 32, {255, 255, 255, 60});
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            const float v = std::fabs(y + 0.5f - 16.0f);
            const float d = x + 0.5f - (8.0f + v * 0.8f);
            if (d > 0 && d < 8) img.set_pixel(x, y, {255, 255, 255, 255});
        }
    return hw::Texture::from_image(img);
}

}  // namespace

TestScene::TestScene() {
    hw::MeshBuilder tb;
    // Tiles stand one unit apart, so a width of 0.96 leaves a gap of 0.04 between neighbours.
    tb.box({0.96f, 0.1f, 0.96f});
    tile = single_mesh(tb);
    hw::MeshBuilder bb;
    bb.rounded_box({1, 1, 1}, 0.06f);
    box = single_mesh(bb);
    hw::ModelRecipe shelf_recipe = hw::load_model_recipe(model_path("shelf.model"));
    shelf = std::make_shared<hw::Mesh>(hw::build_model_mesh(shelf_recipe));
    figure_recipe = hw::load_model_recipe(model_path("shopper.model"));
    // Needs figure_recipe loaded first, and starts from the identity so that the stored matrices
    // lead from a node to the figure's root.
    collect_nodes(figure_recipe, figure_recipe.root, glm::mat4(1.0f), *this);
    face = make_face();
    arrow = make_arrow();
}

// Draw items keep the address of the material returned here. Each one is allocated on its own, so
// the address holds when the vector grows or the scene is moved; storing materials by value would
// leave earlier draws dangling.
hw::Material& TestScene::material(std::string_view shader) {
    materials.push_back(std::make_unique<hw::Material>(shader));
    return *materials.back();
}

void TestScene::add_tile(int x, int z) {
    hw::Material& m = material(hw::shaders::kColorDetailMap);
    const bool dark = (x + z) % 2 != 0;
    m.set_color("_Col1",
                dark ? glm::vec4(0.55f, 0.75f, 0.95f, 1) : glm::vec4(0.95f, 0.95f, 0.9f, 1));
    // The tile is 0.1 high and centred on its origin, so lowering it by 0.05 puts its top at y =
    // 0, the height the other objects stand on.
    const glm::mat4 w = glm::translate(glm::mat4(1.0f), glm::vec3(x, -0.05f, z));
    draws.push_back({tile.get(), 0, &m, w, 0});
}

void TestScene::add_box(glm::vec3 at, glm::vec3 size, glm::vec4 color) {
    hw::Material& m = material(hw::shaders::kColorDetailMap);
    m.set_color("_Col1", color);
    // The position given is the middle of the box's base. The unit box is centred, so it is scaled
    // first and then raised by half its height: 0.8 high at y = 0 gets its centre at 0.4.
    const glm::mat4 w =
        glm::scale(glm::translate(glm::mat4(1.0f), at + glm::vec3(0, size.y / 2, 0)), size);
    draws.push_back({box.get(), 0, &m, w, 0});
}

void TestScene::add_shelf(glm::vec3 at, float yaw) {
    hw::Material& m = material(hw::shaders::kColorDetailMap);
    m.set_color("_Col1", {0.85f, 0.4f, 0.25f, 1});
    m.set_color("_Col2", {0.3f, 0.75f, 0.35f, 1});
    m.set_color("_Col3", {0.95f, 0.8f, 0.2f, 1});
    const glm::mat4 w =
        glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(yaw), glm::vec3(0, 1, 0));
    draws.push_back({shelf.get(), 0, &m, w, 0});
}

void TestScene::add_figure(glm::vec3 at, float yaw, int variant) {
    static const glm::vec4 shirts[] = {{0.9f, 0.25f, 0.3f, 1},
                                       {0.25f, 0.5f, 0.95f, 1},
                                       {0.3f, 0.8f, 0.4f, 1},
                                       {0.95f, 0.6f, 0.15f, 1},
                                       {0.6f, 0.35f, 0.85f, 1}};
    hw::Material& body =
        material(variant == 1 ? hw::shaders::kColorDetailMapGold : hw::shaders::kColorDetailMap);
    // The variant wraps over the five colours and must not be negative, as it indexes the array.
    // Variant 3 takes colour 3 here and colour 0 for _Col5, since (3 + 2) % 5 is 0.
    body.set_color("_Col1", shirts[variant % 5]);
    body.set_color("_Col2", {0.95f, 0.95f, 0.95f, 1});
    body.set_color("_Col3", {1.0f, 0.8f, 0.65f, 1});
    body.set_color("_Col4", {0.2f, 0.25f, 0.4f, 1});
    body.set_color("_Col5", shirts[(variant + 2) % 5]);
    if (variant == 1) {
        body.set_float("_Gold2", 1);
        body.set_float("_Gold5", 1);
        body.set_color("_Gradient0", {0.55f, 0.35f, 0.05f, 1});
        body.set_color("_Gradient1", {0.95f, 0.8f, 0.2f, 1});
        body.set_color("_Gradient2", {1.0f, 0.97f, 0.75f, 1});
    }
    if (variant == 2) body.set_float("_HitRed", 1);
    hw::Material& decal = material(hw::shaders::kUnlitTransparent);
    decal.set_texture("_MainTex", face);
    const glm::mat4 root =
        glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(yaw), glm::vec3(0, 1, 0));
    for (size_t i = 0; i < figure_meshes.size(); i++) {
        const hw::Mesh& mesh = *figure_meshes[i];
        for (int s = 0; s < mesh.sub_mesh_count(); s++) {
            // Sub-mesh 0 takes the body material and the others the face decal. A part may have no
            // triangles in one of them, and such a sub-mesh gets no draw item.
            if (mesh.data().sub_meshes[static_cast<size_t>(s)].index_count == 0) continue;
            draws.push_back({&mesh, s, s == 0 ? &body : &decal, root * figure_node_matrices[i], 0});
        }
    }
}

void TestScene::add_line_and_particles() {
    line_points = {{1, 0.05f, 1}, {1, 0.05f, 3}, {2, 0.05f, 3}, {3, 0.05f, 3}, {3, 0.05f, 5}};
    hw::Material& lm = material(hw::shaders::kLine);
    lm.set_texture("_MainTex", arrow);
    lm.set_color("_Color", {1.0f, 0.85f, 0.1f, 1});
    lm.set_float("_OffsetX", 0.25f);
    lines.push_back({line_points, 0.35f, glm::vec4(1.0f), &lm, 0});

    hw::ParticleSettings ps;
    ps.start_velocity = {0, 3.0f, 0};
    ps.velocity_randomness = 1.5f;
    ps.start_size = 0.25f;
    ps.lifetime_min = 1.0f;
    ps.lifetime_max = 1.5f;
    ps.size_over_life.keys = {{0, 1}, {1, 0.3f}};
    ps.color_over_life.keys = {{0, {1, 1, 0.4f, 1}}, {1, {1, 0.3f, 0.1f, 0.2f}}};
    ps.seed = 7;
    particles = std::make_unique<hw::ParticleSystem>(ps);
    particles->set_position({6, 0.5f, 3});
    particles->burst(40);
    // Twenty steps of 0.02 make 0.4 seconds, less than the shortest lifetime of 1, so the burst is
    // caught spread out with no particle expired yet. The fixed seed keeps the picture repeatable.
    for (int i = 0; i < 20; i++) particles->step(0.02f);
    hw::Material& pm = material(hw::shaders::kParticle);
    particle_items.push_back({particles.get(), &pm, 0});
}

TestScene TestScene::golden() {
    TestScene s;
    for (int z = 0; z < 8; z++)
        for (int x = 0; x < 10; x++) s.add_tile(x, z);
    s.add_shelf({0, 0, 6}, 0);
    s.add_shelf({1, 0, 6}, 0);
    s.add_shelf({8, 0, 1}, 90);
    s.add_box({5, 0, 6}, {0.8f, 0.8f, 0.8f}, {0.95f, 0.45f, 0.6f, 1});
    s.add_box({6, 0, 6}, {0.8f, 0.5f, 0.8f}, {0.4f, 0.85f, 0.9f, 1});
    s.add_box({5.5f, 0.8f, 6}, {0.5f, 0.5f, 0.5f}, {0.95f, 0.9f, 0.3f, 1});
    s.add_figure({2.5f, 0, 2}, 200, 0);
    s.add_figure({4.5f, 0, 3}, 160, 1);
    s.add_figure({7, 0, 4.5f}, 230, 2);
    s.add_line_and_particles();
    s.camera.position = {4.5f, 7.5f, -4.0f};
    s.camera.look_at({4.5f, 0, 3.5f});
    s.camera.fov_y_degrees = 50;
    s.camera.clear_color = {0.35f, 0.55f, 0.8f, 1};
    return s;
}

TestScene TestScene::store() {
    TestScene s;
    for (int z = 0; z < 30; z++)
        for (int x = 0; x < 30; x++) s.add_tile(x, z);
    for (int i = 0; i < 600; i++) {
        // Integer division fills rows of 30: box 0 stands at (0, 4) and box 599 at (29, 23), which
        // leaves the first four rows of tiles free for the figures and the guide line.
        const float x = static_cast<float>(i % 30), z = static_cast<float>(4 + i / 30);
        s.add_box({x, 0, z}, {0.8f, 0.6f + 0.1f * (i % 4), 0.8f},
                  {0.3f + 0.1f * (i % 7), 0.5f, 0.9f - 0.1f * (i % 5), 1});
    }
    for (int i = 0; i < 11; i++) s.add_figure({1.5f + 2.5f * i, 0, 0.5f}, 180, i);
    s.add_line_and_particles();
    s.camera.position = {14.5f, 22.0f, -12.0f};
    s.camera.look_at({14.5f, 0, 13.0f});
    s.camera.fov_y_degrees = 55;
    return s;
}
