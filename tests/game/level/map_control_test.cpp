#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/resources.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_recipe.h"
#include "engine/render/model_template.h"
#include "engine/render/texture_store.h"
#include "game/actors/humanoid.h"
#include "game/actors/tp_attributes.h"
#include "game/command_line/level_store_dump.h"
#include "game/mapgen/map_saver_loader.h"
#include "game/mapgen/mapgen_test_support.h"
#include "game/visuals/scenery_coloring.h"
#include "support/level_scene.h"

using level_test::LevelScene;

// The check runs on the very first physics step and then on every fifth; only a player within
// reach of a cashier cell banks.
TEST(MapControlCashierCheck, FirstStepThenEveryFifth) {
    LevelScene s(1);
    ASSERT_TRUE(s.loaded);
    mapControl& map = s.map();
    EXPECT_EQ(map.cashier_checks_run, 0);
    s.harness->physics_steps(1);
    EXPECT_EQ(map.cashier_checks_run, 1);
    s.harness->physics_steps(4);
    EXPECT_EQ(map.cashier_checks_run, 1);
    s.harness->physics_steps(1);
    EXPECT_EQ(map.cashier_checks_run, 2);
    s.harness->physics_steps(10);
    EXPECT_EQ(map.cashier_checks_run, 4);

    ASSERT_TRUE(s.UntilIntro());
    ASSERT_FALSE(map.cashier_positions().empty());
    // A pack in the cart, banked on the first check that finds the player near a cashier.
    humanoid& player = *s.gc().player_humanoid;
    hw::GameObject* pack = map.toilet_papers_remaining.front();
    const bool gold = pack->get_component<TpAttributes>()->is_gold;
    player.game_object().set_position(pack->position());
    player.attempt_collect();
    ASSERT_EQ(player.filled_slots(), 1);
    s.harness->physics_steps(5);
    EXPECT_EQ(s.gc().collected_this_level, 0);  // far from the cashiers
    const glm::vec3 cashier = map.cashier_positions().front();
    player.game_object().set_position(cashier + glm::vec3(1.99f, 0, 0));
    const int checks = map.cashier_checks_run;
    s.harness->physics_steps(1);
    EXPECT_EQ(s.gc().collected_this_level, map.cashier_checks_run > checks ? 24 : 0);
    s.harness->physics_steps(4);
    EXPECT_EQ(s.gc().collected_this_level, 24);
    EXPECT_EQ(s.gc().collected_this_level_gold, gold ? 15 : 0);
    EXPECT_EQ(player.filled_slots(), 0);
    EXPECT_EQ(s.gui().text_bought_count->text, "24");
    EXPECT_EQ(GUIController::IsActive(s.gui().gold_rolls_counter), gold);
}

// A run that draws nothing gives the floor its colours but not its pattern's picture, which is
// only ever seen.
TEST(MapControlScenery, ARunThatDrawsNothingColoursTheFloorWithoutItsPattern) {
    LevelScene s(6);
    hw::engine().set_frames_drawn(false);
    ASSERT_TRUE(s.UntilIntro());
    const ColorSchemeHolder& scheme = ColorSchemeController::Instance->curr_scheme;
    int floors = 0;
    for (hw::GameObject* o : s.map().instantiated_scenery) {
        if (o->name() != "floor_tile") continue;
        floors++;
        const hw::GameObject* model = o->find("Model");
        const auto* colors = model->get_component<AppliedColors>();
        ASSERT_NE(colors, nullptr);
        EXPECT_EQ(colors->materials, SceneryColoring::FloorTileColors(scheme));
        EXPECT_FALSE(colors->texture.empty());
        const auto* r = model->get_component<hw::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->materials.size(), 2u);
        for (size_t i = 0; i < 2; i++) {
            EXPECT_EQ(r->materials[i].get_texture("_MainTex"), nullptr);
            EXPECT_EQ(r->materials[i].get_color("_Col1"), colors->materials[i]);
        }
    }
    EXPECT_GT(floors, 0);
}

TEST(MapControlScenery, ColoursNamesAndPlacement) {
    LevelScene s(6);
    ASSERT_TRUE(s.UntilIntro());
    mapControl& map = s.map();
    const ColorSchemeHolder& scheme = ColorSchemeController::Instance->curr_scheme;

    int floors = 0, walls = 0, cashiers = 0;
    for (hw::GameObject* o : map.instantiated_scenery) {
        ASSERT_TRUE(o->active_self());
        const glm::vec3 p = o->position();
        const int x = static_cast<int>(p.x), z = static_cast<int>(p.z);
        const position_contents& cell = map.store.scenery.at(x, z);
        const auto* colors = o->find("Model")->get_component<AppliedColors>();
        if (cell.obj_index >= map_object::wall_poster &&
            cell.obj_index <= map_object::jumbo_poster && o->name() != "floor_tile") {
            // Posters keep their template's own look.
            EXPECT_EQ(colors, nullptr);
            continue;
        }
        ASSERT_NE(colors, nullptr) << o->name();
        if (o->name() == "floor_tile") {
            floors++;
            EXPECT_EQ(colors->materials, SceneryColoring::FloorTileColors(scheme));
            // The pattern is on the tile and on its grout alike, each tinted by its colour.
            const auto* r = o->find("Model")->get_component<hw::MeshRenderer>();
            ASSERT_NE(r, nullptr);
            ASSERT_EQ(r->materials.size(), 2u);
            for (size_t i = 0; i < 2; i++) {
                EXPECT_NE(r->materials[i].get_texture("_MainTex"), nullptr) << "floor copy " << i;
                EXPECT_EQ(r->materials[i].get_color("_Color"), colors->materials[i]);
            }
            continue;
        }
        const int style = map.store.StyleAt(x, z);
        const glm::vec4 main =
            style == 1 ? scheme.style1_decorativeMain : scheme.style2_decorativeMain;
        const glm::vec4 accent =
            style == 1 ? scheme.style1_decorativeAccent : scheme.style2_decorativeAccent;
        // Turned by the cell's rotation: rotation 1 turns +z into +x, so forward is -x... and so
        // on.
        const glm::vec3 back_to_front = o->rotation() * glm::vec3(1, 0, 0);
        const glm::vec3 faces[] = {{1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 0, 1}};
        EXPECT_LT(glm::distance(back_to_front, faces[cell.obj_rotation]), 1e-4f) << o->name();
        switch (cell.obj_index) {
            case map_object::wall:
                walls++;
                EXPECT_EQ(o->name(), "wall");
                EXPECT_EQ(colors->materials,
                          (std::vector<glm::vec4>{scheme.wall_col, scheme.wall_baseboard_col}));
                if (const auto* r = o->find("Model")->get_component<hw::MeshRenderer>()) {
                    ASSERT_EQ(r->materials.size(), 2u);
                    EXPECT_EQ(r->materials[0].get_color("_Col1"), scheme.wall_col);
                    EXPECT_EQ(r->materials[1].get_color("_Col1"), scheme.wall_baseboard_col);
                } else {
                    ADD_FAILURE() << "the wall model has no renderer";
                }
                break;
            case map_object::shelf_two_tone:
                EXPECT_EQ(o->name(), "shelf_two_tone");
                EXPECT_EQ(colors->materials, (std::vector<glm::vec4>{main, accent}));
                break;
            case map_object::shelf_one_tone:
                EXPECT_EQ(o->name(), "shelf_one_tone");
                EXPECT_EQ(colors->materials, (std::vector<glm::vec4>{main}));
                break;
            case map_object::wall_unit:
                EXPECT_EQ(o->name(), "wall_unit");
                EXPECT_EQ(colors->materials.size(), 3u);
                break;
            case map_object::cashier: {
                cashiers++;
                EXPECT_EQ(colors->materials, (std::vector<glm::vec4>{scheme.wall_col, accent, main,
                                                                     scheme.wall_baseboard_col}));
                const auto* person = o->find("human/body/newmodel")->get_component<AppliedColors>();
                ASSERT_NE(person, nullptr);
                EXPECT_EQ(person->properties.at("_Col1"), scheme.camera_bg_col);
                EXPECT_EQ(person->properties.at("_Col2"), main);
                break;
            }
            default:
                ADD_FAILURE() << "unexpected object " << o->name() << " on index "
                              << cell.obj_index;
        }
    }
    EXPECT_EQ(floors, mapControl::map_w * mapControl::map_w);
    EXPECT_GE(walls, 4 * (mapControl::map_w - 1));
    EXPECT_EQ(static_cast<size_t>(cashiers), map.cashier_objects.size());
    EXPECT_EQ(map.cashier_positions().size(), 4 * map.cashier_objects.size());
    EXPECT_EQ(map.bg_gradient_picture.size, SceneryColoring::kBackgroundGradientSize);

    // Packs: golden ones carry the golden material; every pack sits on a shelf cell.
    ASSERT_EQ(map.toilet_papers_remaining.size(), map.store.placed_rolls.size());
    for (size_t i = 0; i < map.toilet_papers_remaining.size(); i++) {
        const auto* colors =
            map.toilet_papers_remaining[i]->find("Model")->get_component<AppliedColors>();
        EXPECT_EQ(colors != nullptr && colors->material == map.mat_golden_rolls,
                  map.store.placed_rolls[i].is_gold);
        EXPECT_FALSE(map.map_empty_at(map.toilet_papers_remaining[i]->position()));
    }
    EXPECT_EQ(s.gui().text_GUI_required->text,
              "<color=#ffffff>Needed:</color> " + std::to_string(GameController::collect_required));

    // A rebuild replaces the scenery instead of adding to it (once the characters' items and
    // the minions copied from a dressed prime have arrived).
    s.harness->frames(3);
    const size_t roots = s.harness->scene().roots().size();
    map.RebuildAllScenery();
    s.harness->frames(1);
    EXPECT_EQ(s.harness->scene().roots().size(), roots);
}

namespace {

// The floor as drawn: the upward triangles of every renderer switched on under a floor tile or
// the floor's batches, as the area they cover in each cell at the face's height (y = 0) and in
// all at the grout's (y = -0.01).
struct DrawnFloor {
    std::vector<float> face_area;  // by cell, x * map_w + z
    float grout_area = 0;
    bool faces_untextured = false;
};

bool UnderTheFloor(const hw::GameObject* o) {
    for (; o; o = o->parent())
        if (o->name() == "floor_tile" || o->name() == "floor batches") return true;
    return false;
}

DrawnFloor DrawFloor(hw::Scene& scene) {
    const int w = mapControl::map_w;
    DrawnFloor floor;
    floor.face_area.assign(static_cast<size_t>(w * w), 0.0f);
    for (hw::MeshRenderer* r : scene.find_components<hw::MeshRenderer>()) {
        if (!r->is_active_and_enabled() || !r->mesh || r->materials.empty() ||
            !UnderTheFloor(&r->game_object()))
            continue;
        const glm::mat4& world = r->game_object().world_matrix();
        const hw::MeshData& mesh = r->mesh->data();
        for (size_t sub = 0; sub < mesh.sub_meshes.size(); sub++) {
            const hw::Material& material = r->materials[std::min(sub, r->materials.size() - 1)];
            const hw::SubMesh& part = mesh.sub_meshes[sub];
            for (uint32_t i = part.first_index; i + 2 < part.first_index + part.index_count;
                 i += 3) {
                glm::vec3 p[3];
                for (int k = 0; k < 3; k++)
                    p[k] = glm::vec3(world * glm::vec4(mesh.positions[mesh.indices[i + k]], 1));
                const glm::vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
                if (glm::normalize(n).y < 0.99f) continue;
                const float area = glm::length(n) * 0.5f;
                if (std::abs(p[0].y + 0.01f) < 0.002f) floor.grout_area += area;
                if (std::abs(p[0].y) > 0.002f) continue;
                const glm::vec3 c = (p[0] + p[1] + p[2]) / 3.0f;
                const int x = static_cast<int>(std::floor(c.x + 0.5f)),
                          z = static_cast<int>(std::floor(c.z + 0.5f));
                if (x >= 0 && x < w && z >= 0 && z < w)
                    floor.face_area[static_cast<size_t>(x * w + z)] += area;
                if (!material.get_texture("_MainTex")) floor.faces_untextured = true;
            }
        }
    }
    return floor;
}

}  // namespace

// A tile's recipe may leave sub-meshes of its "Model" empty (a material it does not use yet, a
// part it draws in a node of its own, a part it lacks): the floor still draws each cell's face
// once, with its pattern, and the grout it has under the whole store.
TEST(MapControlScenery, TheFloorDrawsWhicheverSubMeshesATileLeavesEmpty) {
    struct Case {
        const char* name;
        const char* recipe;
        bool grout;
    };
    const Case cases[] = {
        {"as made", nullptr, true},
        {"an unused material",
         "materials floor grout trim\n"
         "node \"Model\" {\n"
         "  box size 0.96 0 0.96 material floor\n"
         "  box size 1 0.05 1 at 0 -0.035 0 material grout\n"
         "}\n",
         true},
        {"the grout in a node of its own",
         "materials floor grout\n"
         "node \"Model\" {\n"
         "  box size 0.96 0 0.96 material floor\n"
         "  node \"grout\" {\n"
         "    box size 1 0.05 1 at 0 -0.035 0 material grout\n"
         "  }\n"
         "}\n",
         true},
        {"no grout",
         "materials floor grout\n"
         "node \"Model\" {\n"
         "  box size 0.96 0 0.96 material floor\n"
         "}\n",
         false},
    };
    LevelScene s(1);
    ASSERT_TRUE(s.UntilIntro());
    mapControl& map = s.map();
    const int w = mapControl::map_w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.recipe) {
            map.generic_tile =
                hw::build_model_template(hw::parse_model_recipe(c.recipe, "floor_tile"));
            map.RebuildAllScenery();
        }
        s.harness->frames(1);
        const DrawnFloor floor = DrawFloor(s.harness->scene());
        int wrong = 0;
        for (int x = 0; x < w; x++)
            for (int z = 0; z < w; z++) {
                const float area = floor.face_area[static_cast<size_t>(x * w + z)];
                if (std::abs(area - 0.96f * 0.96f) > 1e-3f && wrong++ < 3)
                    ADD_FAILURE() << "cell (" << x << "," << z << ") face area " << area;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_FALSE(floor.faces_untextured);
        EXPECT_NEAR(floor.grout_area, c.grout ? static_cast<float>(w * w) : 0.0f, 0.05f);
    }
}

// The standing posters show the store's poster on every side and on top, where the high game
// camera sees them best: the topmost upward faces are in the poster's slot, which the scenery
// build gives the poster picture.
TEST(MapControlScenery, StandingPostersShowThePosterOnTop) {
    int seen = 0;
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        LevelScene s(level);
        ASSERT_TRUE(s.UntilIntro());
        // The store is built before the poster is drawn; its boards take it when it comes.
        ASSERT_TRUE(s.harness->run_until([&s] { return s.gc().poster_picture != nullptr; }, 1.0));
        const auto* paper = hw::TextureStore::get().find(GameController::kPaperPosterSprite);
        ASSERT_NE(paper, nullptr);
        for (hw::GameObject* o : s.map().instantiated_scenery) {
            if (o->name() != "floor_poster" && o->name() != "jumbo_poster") continue;
            SCOPED_TRACE(o->name());
            seen++;
            const auto* r = o->find("Model")->get_component<hw::MeshRenderer>();
            ASSERT_NE(r, nullptr);
            ASSERT_FALSE(r->materials.empty());
            EXPECT_EQ(r->materials[0].get_texture("_MainTex"), paper->get());
            EXPECT_EQ(r->materials[0].get_color("_Color"), glm::vec4(1.0f));
            // The sub-mesh of the highest triangle facing up.
            const hw::MeshData& mesh = r->mesh->data();
            float top = -1e9f;
            size_t top_sub = mesh.sub_meshes.size();
            for (size_t sub = 0; sub < mesh.sub_meshes.size(); sub++) {
                const hw::SubMesh& part = mesh.sub_meshes[sub];
                for (uint32_t i = part.first_index; i + 2 < part.first_index + part.index_count;
                     i += 3) {
                    const glm::vec3 a = mesh.positions[mesh.indices[i]],
                                    b = mesh.positions[mesh.indices[i + 1]],
                                    c = mesh.positions[mesh.indices[i + 2]];
                    if (glm::normalize(glm::cross(b - a, c - a)).y < 0.99f) continue;
                    if (a.y > top) top = a.y, top_sub = sub;
                }
            }
            EXPECT_EQ(top_sub, 0u) << "the top at " << top << " is not the poster";
        }
    }
    EXPECT_GE(seen, 2);
}

// The map command's dump reads back to the store the level scene builds (the pipeline test reads
// back levels 1 to 200 already; these take the command's own path, map files included).
TEST(LevelStoreDump, ReadsBackToTheLevelsGrid) {
    hw::log::Capture quiet;
    for (int level = 1; level <= 40; level++) {
        SCOPED_TRACE(level);
        auto [rand, ctx] = mapgen_test::AtMapStart(level);
        ctx.launched_from_menu = true;
        StoreMap store;
        store.GenerateMap(rand, ctx, [](const std::string& n) { return hw::Resources::Load(n); });

        const std::string dump = LevelStoreDump(level);
        MapGrid read(StoreMap::map_w, StoreMap::map_w);
        MapLevelContext read_ctx;
        MapSaverLoader::LoadMap(dump, read, read_ctx);
        ASSERT_EQ(read, store.scenery);
        EXPECT_EQ(read_ctx.players_origin_x, ctx.players_origin_x);
        EXPECT_EQ(read_ctx.players_origin_z, ctx.players_origin_z);
        EXPECT_NE(dump.find("# collect_required " + std::to_string(store.collect_required) + "\n"),
                  std::string::npos);
    }
}
