/*
 * Measures drawing one fixed, store-like scene. StoreFrame builds its meshes, materials and draw
 * list once, outside the timing, and the loop then submits that same list every iteration. The
 * window is opened first and destroyed last, so the renderer and the scene are built and torn down
 * while its context exists.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "engine/render/gl_window.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/model_mesh.h"
#include "engine/render/renderer.h"

namespace {

// A level-sized frame: 30 x 30 floor tiles, 600 boxes on shelves, 11 figures of the test
// recipe, each object with its own material copy, drawn into a 1280 x 720 window.
struct StoreFrame {
    std::shared_ptr<hw::Mesh> tile, box;
    // Filled in step with part_matrices: index p in both is the same part.
    std::vector<std::shared_ptr<hw::Mesh>> figure_parts;
    std::vector<glm::mat4> part_matrices;
    // Draw items keep raw pointers to these, so each material has its own heap block: growing the
    // vector must not move them.
    std::vector<std::unique_ptr<hw::Material>> materials;
    std::vector<hw::DrawItem> draws;
    hw::Camera camera;

    hw::Material& material(glm::vec4 c1) {
        materials.push_back(std::make_unique<hw::Material>(hw::shaders::kColorDetailMap));
        materials.back()->set_color("_Col1", c1);
        return *materials.back();
    }

    // Walks the recipe depth first, multiplying transforms down the tree. A node without shapes
    // adds no mesh, but its transform still reaches its children.
    void add_parts(const hw::ModelRecipe& r, const hw::RecipeNode& n, const glm::mat4& parent) {
        const glm::mat4 m = parent * hw::local_matrix(n.position, n.rotation, n.scale);
        if (!n.shapes.empty()) {
            figure_parts.push_back(std::make_shared<hw::Mesh>(hw::build_node_mesh(r, n)));
            part_matrices.push_back(m);
        }
        for (const hw::RecipeNode& c : n.children) add_parts(r, c, m);
    }

    StoreFrame() {
        hw::MeshBuilder tb;
        tb.box({0.96f, 0.1f, 0.96f});
        tile = std::make_shared<hw::Mesh>(tb.build());
        hw::MeshBuilder bb;
        bb.rounded_box({1, 1, 1}, 0.06f);
        box = std::make_shared<hw::Mesh>(bb.build());
        const hw::ModelRecipe figure = hw::load_model_recipe(
            std::filesystem::path(HW_SOURCE_ASSETS) / "Models/Test/shopper.model");
        add_parts(figure, figure.root, glm::mat4(1.0f));

        for (int z = 0; z < 30; z++)
            for (int x = 0; x < 30; x++)
                draws.push_back(
                    {tile.get(), 0,
                     &material((x + z) % 2 ? glm::vec4(0.6f, 0.8f, 1, 1) : glm::vec4(1)),
                     glm::translate(glm::mat4(1.0f), glm::vec3(x, -0.05f, z)), 0});
        // Rows of 30: box 599 lands at x = 29, z = 4 + 19 = 23. The integer division keeps a row
        // on one z.
        for (int i = 0; i < 600; i++) {
            const glm::vec3 at(i % 30, 0.4f, 4 + i / 30);
            draws.push_back({box.get(), 0,
                             &material({0.3f + 0.1f * (i % 7), 0.5f, 0.9f - 0.1f * (i % 5), 1}),
                             glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(0.8f)), 0});
        }
        // One face material serves every figure; the pointer stays good while material() adds
        // more.
        materials.push_back(std::make_unique<hw::Material>(hw::shaders::kUnlitTransparent));
        const hw::Material* face = materials.back().get();
        for (int f = 0; f < 11; f++) {
            hw::Material& body = material({0.2f + 0.07f * f, 0.4f, 0.8f, 1});
            const glm::mat4 root =
                glm::translate(glm::mat4(1.0f), glm::vec3(1.5f + 2.5f * f, 0, 1));
            // Sub-mesh 0 takes the figure's own body colour, any further one the shared face.
            for (size_t p = 0; p < figure_parts.size(); p++)
                for (int s = 0; s < figure_parts[p]->sub_mesh_count(); s++)
                    draws.push_back({figure_parts[p].get(), s, s == 0 ? &body : face,
                                     root * part_matrices[p], 0});
        }
        camera.position = {14.5f, 22.0f, -12.0f};
        camera.look_at({14.5f, 0, 13.0f});
        camera.fov_y_degrees = 55;
    }
};

void BM_RenderStoreFrame(benchmark::State& state) {
    // The final 0 keeps a value the caller has already set. This comes before the window because
    // Mesa's software rasteriser reads it when it starts.
    setenv("LP_NUM_THREADS", "2", 0);
    hw::GlWindowOptions options;
    options.hidden = true;
    options.vsync = false;
    std::string error;
    auto window = hw::GlWindow::create(options, &error);
    if (!window) {
        state.SkipWithError(("no OpenGL context: " + error).c_str());
        return;
    }
    hw::Renderer renderer;
    renderer.set_screen_size(window->drawable_size());
    StoreFrame frame;
    double total_ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        renderer.begin_frame();
        renderer.render(frame.camera, frame.draws);
        // Waits for the GPU inside the timed span; otherwise only the queueing of the work might
        // be counted.
        renderer.finish();
        window->swap();
        total_ms +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    // The lower bound of 1 avoids dividing by zero.
    state.counters["ms_per_frame"] =
        total_ms / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["draw_calls"] = renderer.stats().draw_calls;
    // Counts draw items, so a figure adds one for each sub-mesh of its parts.
    state.counters["objects"] = static_cast<double>(frame.draws.size());
}
// Wall time, since drawing done by the GPU or by other threads would not show in this thread's CPU
// time.
BENCHMARK(BM_RenderStoreFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
