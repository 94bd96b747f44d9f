// Renders the level's model recipes to PNGs for a look by eye: each model from the game's high
// three-quarter camera turned toward the camera and turned to its rest direction (+x), plus a
// top view, and two contact sheets of a small store corner (game camera and top view). Colours
// stand in for one store colour scheme; the eyes on the figures stand in for an eyes item.
//
//   hw_model_preview OUT_DIR        (recipes from the assets root's Models folder)

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/resources.h"
#include "engine/render/bitmap.h"
#include "engine/render/gl_window.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/model_mesh.h"
#include "engine/render/model_recipe.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace {

// Takes 0xRRGGBB and returns channels from 0 to 1 with full alpha: 0xF4EBD6 has red 244, which
// becomes about 0.957.
glm::vec4 rgb(unsigned hex) {
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, 1.0f};
}

// One store's colours, as a generated scheme might give them.
struct Scheme {
    // The defaults are the whole scheme; Scene takes a copy, so later changes to a Scheme don't
    // reach a scene already built.
    glm::vec4 wall = rgb(0xF4EBD6), baseboard = rgb(0x4E6A9A), background = rgb(0x6BB6E8);
    glm::vec4 floor = rgb(0xFBF7EE), grout = rgb(0xCBC3B4);
    // Style 1 of a shelf or cashier uses main1 and accent1; any other style number uses the second
    // pair.
    glm::vec4 main1 = rgb(0xF2845C), accent1 = rgb(0xFFD166);
    glm::vec4 main2 = rgb(0x4FB39A), accent2 = rgb(0xEF5D84);
};

// A recipe split into one mesh per node with shapes, each with its matrix in model space.
struct Model {
    // Kept after the meshes are built, because node_matrix walks its tree to find places such as
    // the pack slots.
    hw::ModelRecipe recipe;
    struct Part {
        std::shared_ptr<hw::Mesh> mesh;
        glm::mat4 matrix;
        std::string path;
    };
    std::vector<Part> parts;

    // Walks the tree from parent to child, multiplying matrices on the way, so each part's matrix
    // takes its node's points straight to model space. A node without shapes adds no part, but its
    // matrix and name still pass down to its children.
    void collect(const hw::RecipeNode& node, const glm::mat4& parent, const std::string& path) {
        const glm::mat4 m = parent * hw::local_matrix(node.position, node.rotation, node.scale);
        if (!node.shapes.empty()) {
            parts.push_back(
                {std::make_shared<hw::Mesh>(hw::build_node_mesh(recipe, node)), m, path});
        }
        // The root is called with an empty path, so its own name never appears: a grandchild's
        // path looks like "human/head", without a leading slash.
        for (const hw::RecipeNode& c : node.children)
            collect(c, m, path.empty() ? c.name : path + "/" + c.name);
    }

    // Model-space matrix of a node, identity when missing.
    glm::mat4 node_matrix(const std::string& path) const {
        // Stays the identity for an empty path, since the loop below then never runs.
        glm::mat4 m(1.0f);
        const hw::RecipeNode* node = &recipe.root;
        size_t start = 0;
        while (start < path.size()) {
            // For the last name find returns npos, which min cuts to the path's length. In
            // "human/head" the first name spans 0 to 5, the next starts at 6, and after that start
            // is past the end, which stops the loop.
            const size_t end = std::min(path.find('/', start), path.size());
            const hw::RecipeNode* next = node->find(path.substr(start, end - start));
            // A name that isn't found ends the walk with the matrix gathered so far: the identity
            // if the first name fails, but the matrix of the last node found if a later one does.
            if (!next) return m;
            node = next;
            m = m * hw::local_matrix(node->position, node->rotation, node->scale);
            start = end + 1;
        }
        return m;
    }
};

// Loads each recipe on first use and keeps it for later scenes. Draw items hold bare pointers to
// the meshes in here, so the library must outlive every scene that draws from it.
class Library {
public:
    explicit Library(std::filesystem::path dir) : dir_(std::move(dir)) {}
    // The returned reference stays valid while more models are loaded, because each one sits in
    // its own allocation and is never removed.
    const Model& get(const std::string& name) {
        auto it = models_.find(name);
        if (it != models_.end()) return *it->second;
        auto model = std::make_unique<Model>();
        model->recipe = hw::load_model_recipe(dir_ / (name + ".model"));
        // Has to follow the load, as it builds the meshes from the recipe just stored in the
        // model.
        model->collect(model->recipe.root, glm::mat4(1.0f), "");
        return *models_.emplace(name, std::move(model)).first->second;
    }

private:
    std::filesystem::path dir_;
    std::map<std::string, std::unique_ptr<Model>> models_;
};

std::shared_ptr<hw::Texture> make_floor_texture() {
    // Speckled terrazzo with a soft border, white-based so the material colour tints it.
    hw::Bitmap img(64, 64, {255, 255, 255, 255});
    // A fixed seed gives the same speckles on each run, so pictures from two runs can be compared.
    unsigned seed = 7;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            // A linear congruential step; unsigned arithmetic wraps on overflow, which it relies
            // on. The speckle test uses the higher bits, as the low bits of such a generator
            // repeat quickly.
            seed = seed * 1103515245u + 12345u;
            // Distance to the nearest side of the tile, 0 on the outermost pixels, so the darker
            // border is three pixels wide.
            const int edge = std::min({x, y, 63 - x, 63 - y});
            // A speckle on the border gives the lowest value, 255 - 22 - 40 = 193, so the result
            // always fits a byte.
            int v = 255 - (edge < 3 ? 22 : 0) - ((seed >> 16) % 23 == 0 ? 40 : 0);
            img.set_pixel(x, y, {uint8_t(v), uint8_t(v), uint8_t(v), 255});
        }
    return hw::Texture::from_image(img);
}

std::shared_ptr<hw::Texture> make_poster_texture() {
    // A sale poster: a red band, a big roll disc and stripes.
    hw::Bitmap img(64, 96, {255, 240, 190, 255});
    for (int y = 0; y < 96; y++)
        for (int x = 0; x < 64; x++) {
            // The tests run in painting order and later ones overwrite earlier ones: the brown
            // core has to come after the white disc, and the white dashes after the red band.
            if (y < 22) img.set_pixel(x, y, {226, 72, 61, 255});
            const float dx = x - 32.0f, dy = y - 52.0f, r = std::sqrt(dx * dx + dy * dy);
            if (r < 18) img.set_pixel(x, y, {255, 255, 255, 255});
            if (r < 6) img.set_pixel(x, y, {150, 110, 80, 255});
            if (y > 78 && y < 86 && x > 8 && x < 56) img.set_pixel(x, y, {60, 130, 220, 255});
            // Dividing by 6 and keeping even results makes four dashes, each six pixels wide: 12
            // to 17, 24 to 29, 36 to 41 and 48 to 53.
            if (y > 6 && y < 16 && x > 10 && x < 54 && (x / 6) % 2 == 0)
                img.set_pixel(x, y, {255, 255, 255, 255});
        }
    return hw::Texture::from_image(img);
}

// Collects draw items for one picture and owns what they point to, apart from the model meshes,
// which belong to the library. The add methods only append to draws, so the scene must stay alive
// until the renderer has used the list.
class Scene {
public:
    Scene(Library& lib, const Scheme& scheme) : lib_(lib), scheme_(scheme) {
        floor_tex_ = make_floor_texture();
        poster_tex_ = make_poster_texture();
        // One small dark ball serves for all eyes; character draws it twice per figure with
        // different matrices.
        hw::MeshBuilder b;
        b.set_slot(0);
        b.set_color(rgb(0x23252E));
        b.sphere(0.05f, 6, 3);
        eye_mesh_ = std::make_shared<hw::Mesh>(b.build());
    }

    std::vector<hw::DrawItem> draws;

    // Turns about the model's own origin first, then moves it to its place. One quarter turn takes
    // +x to -z, the side the game camera looks from; two turns take it to -x.
    static glm::mat4 cell(glm::vec3 at, int quarter_turns) {
        return glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(90.0f * quarter_turns),
                           glm::vec3(0, 1, 0));
    }

    // A model drawn with one material per sub-mesh; `person` (optional) for nodes under "human".
    void add(const std::string& name, const glm::mat4& world, std::vector<hw::Material*> mats,
             hw::Material* person = nullptr) {
        const Model& m = lib_.get(name);
        for (const Model::Part& part : m.parts) {
            // A search from position 0 only tests the start of the path, so this covers the
            // "human" node itself and everything below it.
            const bool is_person = person && part.path.rfind("human", 0) == 0;
            for (int s = 0; s < part.mesh->sub_mesh_count(); s++) {
                // An empty sub-mesh still keeps its index, so skipping it here does not shift the
                // materials of those after it.
                if (part.mesh->data().sub_meshes[size_t(s)].index_count == 0) continue;
                // Sub-mesh s takes material s, and those past the end of the list share the last
                // one. With one material the whole model uses it; the list must never be empty, as
                // size() - 1 would wrap around.
                hw::Material* mat = is_person ? person : mats[std::min(size_t(s), mats.size() - 1)];
                draws.push_back({part.mesh.get(), s, mat, world * part.matrix, 0});
            }
        }
    }

    hw::Material* material(std::string_view shader,
                           std::initializer_list<std::pair<const char*, glm::vec4>> colors = {}) {
        // Each material has its own allocation, so the pointer handed out stays good when the
        // vector grows.
        materials_.push_back(std::make_unique<hw::Material>(shader));
        for (const auto& [k, v] : colors) materials_.back()->set_color(k, v);
        return materials_.back().get();
    }
    hw::Material* flat(glm::vec4 c) {
        return material(hw::shaders::kColorDetailMap, {{"_Col1", c}});
    }

    // The order of the two materials follows the sub-meshes: the textured tile first, then the
    // grout.
    void floor(glm::vec3 at, int turns) {
        hw::Material* f = material(hw::shaders::kLitTexture, {{"_Color", scheme_.floor}});
        f->set_texture("_MainTex", floor_tex_);
        hw::Material* g = material(hw::shaders::kLitTexture, {{"_Color", scheme_.grout}});
        add("floor_tile", cell(at, turns), {f, g});
    }
    void wall(glm::vec3 at) {
        add("wall", cell(at, 0), {flat(scheme_.wall), flat(scheme_.baseboard)});
    }
    // pack is 0 for an empty shelf, 2 for a golden pack, and any other value for a plain one.
    void shelf(const std::string& name, glm::vec3 at, int turns, int style, int pack) {
        const glm::vec4 main = style == 1 ? scheme_.main1 : scheme_.main2;
        const glm::vec4 accent = style == 1 ? scheme_.accent1 : scheme_.accent2;
        if (name == "shelf_two_tone")
            add(name, cell(at, turns), {flat(main), flat(accent)});
        else
            add(name, cell(at, turns), {flat(main)});
        // The spot's matrix is in model space, so the shelf's own placement goes on its left; the
        // pack then turns with the shelf.
        if (pack) roll_pack(cell(at, turns) * lib_.get(name).node_matrix("roll spot"), pack == 2);
    }
    void wall_unit(glm::vec3 at, int turns) {
        add("wall_unit", cell(at, turns),
            {flat(scheme_.wall), flat(scheme_.baseboard), flat(scheme_.wall)});
    }
    void cashier(glm::vec3 at, int turns, int style) {
        const glm::vec4 main = style == 1 ? scheme_.main1 : scheme_.main2;
        const glm::vec4 accent = style == 1 ? scheme_.accent1 : scheme_.accent2;
        // The figure gets a material of its own, which add uses for the nodes under "human"; the
        // desk takes the four listed in the call below.
        hw::Material* person = material(
            hw::shaders::kColorDetailMap,
            {{"_Col1", scheme_.background}, {"_Col2", main}, {"_Col3", scheme_.background * 0.6f}});
        add("cashier", cell(at, turns),
            {flat(scheme_.wall), flat(accent), flat(main), flat(scheme_.baseboard)}, person);
    }
    void roll_pack(const glm::mat4& world, bool gold) {
        hw::Material* m =
            material(gold ? hw::shaders::kColorDetailMapGold : hw::shaders::kColorDetailMap);
        // The gold switches and gradient colours are set only with the gold shader chosen above; a
        // plain pack sets no colours at all.
        if (gold) {
            for (const char* k : {"_Gold1", "_Gold3"}) m->set_float(k, 1);
            m->set_color("_Gradient0", rgb(0xB07A18));
            m->set_color("_Gradient1", rgb(0xF2C230));
            m->set_color("_Gradient2", rgb(0xFFF6C8));
        }
        add("roll_pack", world, {m});
    }
    void poster(const std::string& name, glm::vec3 at, int turns) {
        hw::Material* p = material(hw::shaders::kLitTexture);
        p->set_texture("_MainTex", poster_tex_);
        // The first sub-mesh shows the picture; any others share the plain white material.
        add(name, cell(at, turns), {p, flat(glm::vec4(1))});
    }
    // One white material covers every sub-mesh, through the sharing of the last entry in add.
    void plain(const std::string& name, glm::vec3 at, int turns) {
        add(name, cell(at, turns), {flat(glm::vec4(1))});
    }
    // Markers take no turn, so both game camera views of a single marker look the same.
    void marker(const std::string& name, glm::vec3 at) {
        add(name, cell(at, 0), {material(hw::shaders::kUnlitTransparent)});
    }

    // A figure with its cart; `packs` of them in the cart slots (the last one golden when asked).
    void character(glm::vec3 at, float yaw, int look, int packs, bool gold = false) {
        // look wraps around the five shirt and leg colours and must not be negative, as it would
        // give a negative index.
        static const unsigned shirts[] = {0xE8434F, 0x3C7DE0, 0x44B35A, 0xF29A2E, 0x9A5BD6};
        static const unsigned legs[] = {0x2F3B59, 0x5A4632, 0x2F3B59, 0x3A3A44, 0x5B6E8C};
        hw::Material* fig = material(hw::shaders::kColorDetailMap,
                                     {{"_Col1", rgb(shirts[look % 5])},
                                      {"_Col2", rgb(legs[look % 5])},
                                      {"_Col3", rgb(look % 3 == 1 ? 0xB9835A : 0xF5CBA7)},
                                      {"_Col4", rgb(0x30323A)}});
        // The cart's second colour is the shirt two places on, so it differs from the figure's
        // own: look 4 wears shirt 4 and pushes a cart with colour 1.
        hw::Material* cart =
            material(hw::shaders::kColorDetailMap,
                     {{"_Col1", rgb(0xC9D3E0)}, {"_Col2", rgb(shirts[(look + 2) % 5])}});
        // yaw is in degrees and free, unlike the quarter turns of cell, so figures can stand at
        // any angle.
        const glm::mat4 root =
            glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(yaw), glm::vec3(0, 1, 0));
        add("character", root, {fig, cart});
        const Model& m = lib_.get("character");
        const glm::mat4 eyes = root * m.node_matrix("human/head/eyes");
        hw::Material* eye = material(hw::shaders::kColorDetailMap);
        // The offset is applied in the frame of the eyes node, so the pair stays level with the
        // head whichever way the figure turns.
        for (float x : {-0.1f, 0.1f})
            draws.push_back({eye_mesh_.get(), 0, eye, glm::translate(eyes, {x, 0, 0}), 0});
        // Slots are numbered from 0, and only the last pack filled can be golden: with three packs
        // and gold set, that is slot 2. A slot the recipe lacks would put its pack at the last
        // node found on the path.
        for (int i = 0; i < packs; i++)
            roll_pack(root * m.node_matrix("cart/model/tp location " + std::to_string(i)),
                      gold && i == packs - 1);
    }

private:
    Library& lib_;
    Scheme scheme_;
    std::vector<std::unique_ptr<hw::Material>> materials_;
    std::shared_ptr<hw::Texture> floor_tex_, poster_tex_;
    std::shared_ptr<hw::Mesh> eye_mesh_;
};

// The game camera looks down at about 50 degrees from the -z side.
const glm::vec3 kGameView = glm::normalize(glm::vec3(0.0f, 0.78f, -0.62f));

// Half of the 40 degree view is 20, so radius / tan(20) is the distance at which the radius just
// fills half the picture's height at the centre. The extra five percent leaves a margin: radius 1
// gives about 2.75 * 1.05 = 2.88.
hw::Camera game_camera(glm::vec3 centre, float radius) {
    hw::Camera c;
    c.fov_y_degrees = 40;
    c.position = centre + kGameView * (radius / std::tan(glm::radians(20.0f)) * 1.05f);
    c.look_at(centre);
    c.clear_color = {0.42f, 0.7f, 0.91f, 1};
    return c;
}

// half is in world units: the picture covers twice that from top to bottom, whatever the camera's
// height.
hw::Camera top_camera(glm::vec3 centre, float half) {
    hw::Camera c;
    c.projection = hw::Projection::Orthographic;
    c.ortho_half_height = half;
    c.position = centre + glm::vec3(0, 30, 0);
    // The view runs straight down, so the up direction has to lie flat; +z then points to the top
    // of the picture.
    c.look_at(centre, {0, 0, 1});
    c.clear_color = {0.42f, 0.7f, 0.91f, 1};
    return c;
}

// Does no clipping of its own, so the caller must make sure that src fits at the offset.
void blit(hw::Bitmap& dst, const hw::Bitmap& src, int ox, int oy) {
    for (int y = 0; y < src.height; y++)
        for (int x = 0; x < src.width; x++) dst.set_pixel(ox + x, oy + y, src.pixel(x, y));
}

// Everything the level needs.
const char* const kModels[] = {
    "floor_tile",         "wall",
    "shelf_two_tone",     "shelf_one_tone",
    "wall_unit",          "cashier",
    "wall_poster",        "floor_poster",
    "jumbo_poster",       "dev_cashier_part",
    "dev_keep_clear",     "dev_doorway",
    "dev_display_area_1", "dev_display_area_2",
    "dev_start_area",     "frozen",
    "low display",        "pallet",
    "roll_pack",          "roll_single",
    "character",          "car_park",
    "parked_car",
};

void add_single(Scene& s, const std::string& name, int turns) {
    const glm::vec3 o(0);
    if (name == "character") {
        // The figure faces +z at yaw 0, unlike the other models, which face +x. So 180 turns it to
        // the camera at -z and 90 to the rest direction +x, matching one turn and none for the
        // rest.
        s.character(o, turns == 1 ? 180.0f : 90.0f, 0, 3, true);
        return;
    }
    if (name == "floor_tile") {
        // Nine tiles rather than one, so the joints between neighbours can be seen too.
        for (int z = -1; z <= 1; z++)
            for (int x = -1; x <= 1; x++) s.floor({x, 0, z}, 0);
        return;
    }
    // Whole names are compared for "wall" and "cashier", so "wall_poster" and "dev_cashier_part"
    // pass on to the later tests. The roll_pack branch joins two calls with a comma to show the
    // plain pack and the golden one side by side.
    if (name == "wall")
        s.wall(o);
    else if (name.rfind("shelf", 0) == 0)
        s.shelf(name, o, turns, 1, 1);
    else if (name == "wall_unit")
        s.wall_unit(o, turns);
    else if (name == "cashier")
        s.cashier(o, turns, 1);
    else if (name.find("poster") != std::string::npos)
        s.poster(name, o, turns);
    else if (name.rfind("dev_", 0) == 0)
        s.marker(name, o);
    else if (name == "roll_pack")
        s.roll_pack(Scene::cell(o, turns), false),
            s.roll_pack(Scene::cell({0.6f, 0, 0}, turns), true);
    else if (name == "roll_single")
        s.plain(name, {0, 0.12f, 0}, turns);
    else
        s.plain(name, o, turns);
}

// A small store corner: walls with a produce wall and a poster, two aisles of shelves with
// packs, a cashier, displays, characters with full and empty carts, and the developer markers.
void build_store(Scene& s) {
    // A step along x adds 7 and a step along z adds 3, both 3 modulo 4, so adjoining tiles never
    // have the same turn and the speckles don't line up.
    for (int z = 0; z < 12; z++)
        for (int x = 0; x < 14; x++) s.floor({x, 0, z}, (x * 7 + z * 3) % 4);
    // This row includes the corner at x = 0, so the side wall below stops at z = 10 to avoid
    // drawing that cell twice.
    for (int x = 0; x < 14; x++) s.wall({x, 0, 11});
    for (int z = 0; z < 11; z++) s.wall({0, 0, z});
    for (int x = 2; x < 6; x++) s.wall_unit({x, 0, 10}, 1);
    s.poster("wall_poster", {7, 0, 10}, 1);
    for (int z = 2; z < 8; z++) {
        // Shelves at x 3 and 4 stand back to back, turned to -x and +x. In this row z 3 and 6 get
        // a plain pack, z 5 a golden one, and the rest stay empty.
        s.shelf("shelf_two_tone", {3, 0, z}, 2, 1, z % 3 == 0 ? 1 : (z == 5 ? 2 : 0));
        s.shelf("shelf_two_tone", {4, 0, z}, 0, 1, z % 2);
        // The comparison becomes 0 or 1, so these shelves are either empty or hold a plain pack,
        // never a golden one.
        s.shelf("shelf_one_tone", {7, 0, z}, 2, 2, z % 2 == 0);
        s.shelf("shelf_one_tone", {8, 0, z}, 0, 2, z == 3 || z == 6);
    }
    s.shelf("shelf_two_tone", {1, 0, 5}, 0, 2, 1);
    s.shelf("shelf_two_tone", {1, 0, 6}, 0, 2, 0);
    s.cashier({11, 0, 2}, 1, 1);
    s.cashier({11, 0, 6}, 1, 2);
    s.plain("frozen", {11, 0, 9}, 2);
    s.plain("frozen", {12, 0, 9}, 2);
    s.plain("low display", {10, 0, 9}, 0);
    s.plain("pallet", {9, 0, 9}, 0);
    // Looks 0 to 4 show every shirt once, and the carts hold from none to three packs; only this
    // first one has a golden pack.
    s.character({5.6f, 0, 3.2f}, 20, 0, 3, true);
    s.character({9.5f, 0, 4.0f}, 90, 1, 1);
    s.character({6.0f, 0, 8.6f}, 200, 2, 0);
    s.character({12.6f, 0, 4.5f}, 180, 3, 2);
    s.character({2.0f, 0, 1.2f}, 250, 4, 2);
    const char* markers[] = {"dev_cashier_part",   "dev_keep_clear",     "dev_doorway",
                             "dev_display_area_1", "dev_display_area_2", "dev_start_area"};
    // The count must match the array above; the markers stand one unit apart, from x 6 to 11.
    for (int i = 0; i < 6; i++) s.marker(markers[i], {6.0f + i, 0, 0});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    // Does nothing if the folder is already there, and throws if it can't be made.
    std::filesystem::create_directories(out);
    hw::GlWindowOptions options;
    options.hidden = true;
    // The pictures are drawn into separate render targets, so the window can be tiny whatever
    // their size.
    options.width = 64;
    options.height = 64;
    options.vsync = false;
    std::string error;
    auto window = hw::GlWindow::create(options, &error);
    if (!window) {
        std::fprintf(stderr, "no OpenGL context: %s\n", error.c_str());
        return 1;
    }
    {
        // The inner block ends the life of the renderer, meshes, textures and targets before the
        // window, while its OpenGL context still exists.
        hw::Renderer renderer;
        Library lib(hw::assets_root() / "Models");
        const Scheme scheme;
        constexpr int kPanel = 320;
        // One target serves all the panels, so each picture has to be read back before the next is
        // drawn.
        hw::RenderTarget panel(kPanel, kPanel);
        for (const char* name : kModels) {
            hw::Bitmap sheet(kPanel * 3, kPanel);
            // View 0 is the game camera with the model turned toward it, view 1 the same camera
            // with the model at rest, and view 2 the rest pose from above.
            for (int view = 0; view < 3; view++) {
                Scene s(lib, scheme);
                add_single(s, name, view == 0 ? 1 : 0);
                // Starts inside out, so the first point sets both corners. A scene must add at
                // least one point, or the box stays inverted and the camera lands far away.
                glm::vec3 lo(1e9f), hi(-1e9f);
                for (const hw::DrawItem& d : s.draws)
                    for (const glm::vec3& p : d.mesh->data().positions) {
                        // Every vertex is moved to world space, so the box fits the turned model
                        // and includes added parts such as eyes and packs.
                        const glm::vec3 w = glm::vec3(d.world * glm::vec4(p, 1));
                        lo = glm::min(lo, w);
                        hi = glm::max(hi, w);
                    }
                const glm::vec3 centre = (lo + hi) * 0.5f;
                // Half the box's diagonal reaches every corner, so nothing is cut off from any
                // angle: a 1 x 2 x 2 box gives 1.5. The floor of 0.6 stops the camera from closing
                // in on very small models.
                const float radius = std::max(0.6f, glm::length(hi - lo) * 0.5f);
                const hw::Camera cam =
                    view == 2 ? top_camera(centre, radius * 1.1f) : game_camera(centre, radius);
                renderer.begin_frame();
                renderer.render(cam, s.draws, &panel);
                blit(sheet, renderer.read_back(&panel), view * kPanel, 0);
            }
            std::string file = name;
            // Only the file name changes: "low display" is saved as low_display.png but loaded
            // under its own name.
            std::replace(file.begin(), file.end(), ' ', '_');
            sheet.save_png(out / (file + ".png"));
        }
        // Kept for both store pictures, as the two renders share its draw list.
        Scene store(lib, scheme);
        build_store(store);
        hw::RenderTarget big(1280, 800);
        hw::Camera cam;
        cam.fov_y_degrees = 45;
        // The distance is set by hand for this layout rather than measured, so a larger store
        // needs a new value here.
        cam.position = glm::vec3(7, 0, 5) + kGameView * 17.0f;
        cam.look_at({7, 0, 5});
        cam.clear_color = {0.42f, 0.7f, 0.91f, 1};
        renderer.begin_frame();
        renderer.render(cam, store.draws, &big);
        renderer.read_back(&big).save_png(out / "store.png");
        // Covers z from -1 to 12, one unit beyond the tile centres at 0 and 11; the wider side of
        // the 1280 x 800 target leaves more room along x.
        hw::Camera top = top_camera({6.5f, 0, 5.5f}, 6.5f);
        renderer.begin_frame();
        renderer.render(top, store.draws, &big);
        renderer.read_back(&big).save_png(out / "store_top.png");
        std::printf("wrote %zu model sheets and 2 store views to %s\n", std::size(kModels),
                    out.string().c_str());
    }
    return 0;
}
