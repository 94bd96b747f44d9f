#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/model_recipe.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_list.h"
#include "engine/render/texture.h"

// Store-like scenes for the renderer tests: floor tiles, shelves, boxes, figures from the test
// recipes, a guide line and a particle burst. Materials are per object (as the game does).
struct TestScene {
    std::shared_ptr<hw::Mesh> tile, box, shelf;
    std::vector<std::shared_ptr<hw::Mesh>> figure_meshes;  // per recipe node with shapes
    std::vector<glm::mat4> figure_node_matrices;           // node to figure root
    hw::ModelRecipe figure_recipe;
    std::shared_ptr<hw::Texture> face, arrow;
    std::vector<std::unique_ptr<hw::Material>> materials;
    std::vector<hw::DrawItem> draws;
    std::vector<glm::vec3> line_points;
    std::vector<hw::LineItem> lines;
    std::unique_ptr<hw::ParticleSystem> particles;
    std::vector<hw::ParticleItem> particle_items;
    hw::Camera camera;

    TestScene();
    hw::Material& material(std::string_view shader);
    void add_tile(int x, int z);
    void add_box(glm::vec3 at, glm::vec3 size, glm::vec4 color);
    void add_shelf(glm::vec3 at, float yaw);
    // Colour variant 0..n; variant 1 wears a gold hat and apron, variant 2 is hit.
    void add_figure(glm::vec3 at, float yaw, int variant);
    void add_line_and_particles();

    // 10 x 8 floor, shelves, boxes, three figures, a line and particles.
    static TestScene golden();
    // A full store: 30 x 30 tiles, 600 boxes, 11 figures.
    static TestScene store();

    hw::RenderList list() const { return {draws, lines, particle_items, {}}; }
};
