/*
 * Turns the generated store into scene objects. GenerateMap fills the store data, passes level
 * results to the game controller, places a boss if the level has one, then spawns the rolls and
 * builds the scenery. RebuildAllScenery first prepares hidden, coloured copies of the templates
 * and then instantiates them cell by cell, so colours are applied per template and not per cell.
 * The lists of spawned objects let a later call remove what an earlier one made. In play,
 * fixed_update checks at intervals whether the player is close enough to a cashier to deliver.
 */
#include "game/mapgen/map_control.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/random.h"
#include "engine/platform/resources.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader_catalog.h"
#include "engine/render/static_batch.h"
#include "engine/render/texture_store.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/ui_system.h"
#include "game/actors/actor_services.h"
#include "game/actors/humanoid.h"
#include "game/actors/tp_attributes.h"
#include "game/boss/boss_control.h"
#include "game/frontend/translation_control.h"
#include "game/level/dev_control.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"
#include "game/level/level_progression.h"
#include "game/level/pc_detector.h"
#include "game/visuals/color_scheme_controller.h"
#include "game/visuals/scenery_coloring.h"
#include "game/visuals/store_surroundings.h"

namespace {

// The floor tile's sub-meshes: the face with the pattern, the grout slab under it.
constexpr int kTileFace = 0;
constexpr size_t kTileGrout = 1;

// Counts in steps of 90 degrees about the vertical axis: 3 turns are 270 degrees.
glm::quat QuarterTurns(int turns) {
    return hw::euler_degrees({0.0f, 90.0f * static_cast<float>(turns), 0.0f});
}

}  // namespace

void mapControl::GenerateMap(LevelRandom& rand) {
    GameController* gc = GameController::Instance;
    // Carries values both ways: the first three fields are inputs, and the origin and start
    // direction are read back after the store is generated.
    MapLevelContext level;
    level.level_number = GameController::level_number;
    level.store_difficulty = gc ? gc->store_difficulty : difficulty::easy;
    level.launched_from_menu = DevControl::launched_from_menu;
    // Reset on each generation, so without a DevControl the scenery is built with dev objects off.
    show_dev_objects = false;
    if (DevControl* dev = DevControl::Instance) dev->ReadShowDevObjects();
    store.GenerateMap(rand, level, [](const std::string& name) -> std::optional<std::string> {
        // A map text held by DevControl takes the place of whatever resource the store asks for,
        // regardless of its name.
        if (DevControl::map_file) return DevControl::map_file;
        return hw::Resources::Load(name);
    });
    if (gc) {
        gc->players_origin_x = level.players_origin_x;
        gc->players_origin_z = level.players_origin_z;
        gc->start_direction_t = level.start_direction_t;
    }
    // Only a start from the menu takes the required count from the store and shows it; otherwise
    // the count held by GameController stays.
    if (DevControl::launched_from_menu) {
        GameController::collect_required = store.collect_required;
        if (GUIController* gui = GUIController::Instance)
            GUIController::SetText(gui->text_GUI_required,
                                   "<color=#ffffff>" +
                                       TranslationControl::TranslateMainGame("Needed:") +
                                       "</color> " + std::to_string(store.collect_required));
    }
    const LevelStyle style =
        LevelProgression::GetLevelStyle(level.level_number, PcDetector::IsPlayingOnPC());
    if (style.Type == LevelStyle::LevelStyleType::Boss) {
        // The boss is given the scenery grid before the scenery is built from it, so any cell
        // changed while placing the boss is also what gets shown. Without a BossControl the level
        // is built with no boss.
        if (BossControl* boss = BossControl::Instance) {
            boss->LoadBoss(style.BossName);
            boss->PlaceBoss(store.scenery, rand);
        }
    }
    SpawnRolls();
    RebuildAllScenery();
}

void mapControl::SpawnRolls() {
    // Rolls left from an earlier map are destroyed before the list is cleared, as the list is what
    // this method finds them by.
    for (hw::GameObject* tp : toilet_papers_remaining) scene()->destroy(tp);
    toilet_papers_remaining.clear();
    for (const RollSpot& spot : store.placed_rolls) {
        // A negative index turns into a huge unsigned value, so the single upper bound check below
        // rejects it too.
        const auto index = static_cast<size_t>(spot.obj_index);
        if (index >= scenery_prefabs.size() || !scenery_prefabs[index].toilet_paper) {
            hw::log::warning("No roll template for object index " + std::to_string(spot.obj_index));
            continue;
        }
        hw::GameObject* tp = scene()->instantiate(*scenery_prefabs[index].toilet_paper,
                                                  spot.position, QuarterTurns(spot.obj_rotation));
        if (spot.is_gold) {
            // The gold flag lives in TpAttributes, so the component is added when the template has
            // none. The golden material is a separate step and needs a "Model" child; without one
            // the roll still counts as gold.
            auto* attributes = tp->get_component<TpAttributes>();
            if (!attributes) attributes = tp->add_component<TpAttributes>();
            attributes->is_gold = true;
            if (hw::GameObject* model = tp->find("Model"))
                actor_services::UseGoldenMaterial(*model);
        }
        toilet_papers_remaining.push_back(tp);
    }
}

// Removes everything the last build made, then colours the templates, places a floor tile and an
// object per cell, and finally merges the floor. It reads the store's grid as it stands and
// generates nothing, so it can run again after a change of colour scheme alone.
void mapControl::RebuildAllScenery() {
    hw::Scene& s = *scene();
    for (hw::GameObject* o : instantiated_scenery) s.destroy(o);
    for (hw::GameObject* o : coloured_templates_) s.destroy(o);
    s.destroy(floor_batches_);
    floor_batches_ = nullptr;
    s.destroy(surroundings_);
    // Cleared at once because the car park is not built on every run; a pointer left over from
    // before would be destroyed a second time at the next rebuild.
    surroundings_ = nullptr;
    instantiated_scenery.clear();
    // The cashier and poster lists point at objects that are also in instantiated_scenery and were
    // destroyed with it, so they are only emptied.
    cashier_objects.clear();
    poster_boards.clear();
    coloured_templates_.clear();

    ColorSchemeHolder scheme;
    if (ColorSchemeController* colors = ColorSchemeController::Instance)
        scheme = colors->curr_scheme;

    // Copies a template so that colouring leaves the original prefab alone. The copy is inactive
    // to keep it out of the store, which is why objects made from it are switched on explicitly.
    auto hidden_copy = [&](const hw::GameObject& prototype) {
        hw::GameObject* copy = s.instantiate(prototype);
        copy->set_active(false);
        coloured_templates_.push_back(copy);
        return copy;
    };

    // Floor variants, one per texture (one untextured when the scene gives none).
    std::vector<hw::GameObject*> floors;
    if (generic_tile) {
        const std::vector<glm::vec4> tile_colors = SceneryColoring::FloorTileColors(scheme);
        // With no textures listed, one empty name still yields one floor variant in the two tile
        // colours.
        const std::vector<std::string> textures =
            floor_tiles_textures.empty() ? std::vector<std::string>{""} : floor_tiles_textures;
        for (const std::string& tex : textures) {
            hw::GameObject* tile = hidden_copy(*generic_tile);
            ColorSchemeController::SetTwoColors(*tile, tile_colors[0], tile_colors[1], tex);
            floors.push_back(tile);
        }
    }

    // The coloured templates: wall, then per style one-tone shelf, two-tone shelf, wall unit,
    // cashier.
    hw::GameObject* wall = nullptr;
    // The first index is 0 for room style 1 and 1 for everything else; the second is the
    // template's object index, which must be below 7. Entries stay null when a template is
    // missing.
    hw::GameObject* by_style[2][7] = {};
    for (const SceneryTemplateColoring& t : SceneryColoring::ColoredTemplates(scheme)) {
        const auto index = static_cast<size_t>(t.template_index);
        if (index >= scenery_prefabs.size() || !scenery_prefabs[index].object_template) {
            hw::log::warning("No scenery template " + std::to_string(t.template_index));
            continue;
        }
        hw::GameObject* copy = hidden_copy(*scenery_prefabs[index].object_template);
        const std::vector<glm::vec4>& c = t.colors;
        switch (t.kind) {
            case SceneryTemplateKind::wall:
                ColorSchemeController::SetTwoColors(*copy, c[0], c[1]);
                wall = copy;
                // The wall is shared by both styles, so it skips the per-style table filled after
                // the switch.
                continue;
            case SceneryTemplateKind::one_tone_shelf:
                ColorSchemeController::SetSingleColor(*copy, c[0]);
                break;
            case SceneryTemplateKind::two_tone_shelf:
                ColorSchemeController::SetTwoColors(*copy, c[0], c[1]);
                break;
            case SceneryTemplateKind::wall_unit:
                ColorSchemeController::SetThreeColors(*copy, c[0], c[1], c[2]);
                break;
            case SceneryTemplateKind::cashier:
                ColorSchemeController::ColorizeCashier(*copy, c[0], c[1], c[2], c[3],
                                                       scheme.camera_bg_col);
                break;
        }
        // The same style mapping is used when the cells are read below; the two must agree or
        // rooms would get each other's colours.
        by_style[t.room_style == 1 ? 0 : 1][t.template_index] = copy;
    }

    const BackgroundGradientColors bg = SceneryColoring::BackgroundGradient(scheme);
    // Made again on every rebuild, as both gradient colours come from the scheme.
    bg_gradient_picture = RadialGradientGenerator::GeneratePixels(
        SceneryColoring::kBackgroundGradientSize, bg.inner, bg.outer);
    hw::publish_sprite(kBackgroundSprite, bg_gradient_picture.size, bg_gradient_picture.size,
                       bg_gradient_picture.rgba);

    // Bad cells are counted and reported in one warning after the loops, with the first as an
    // example, instead of one message per cell.
    int unknown_cells = 0;
    std::string first_unknown;
    // Tiles are collected per variant because each variant has its own texture; every list is
    // merged separately below.
    std::vector<std::vector<hw::MeshRenderer*>> floor_renderers(floors.size());
    for (int x = 0; x < map_w; x++) {
        for (int z = 0; z < map_w; z++) {
            const glm::vec3 at(static_cast<float>(x), 0.0f, static_cast<float>(z));
            if (!floors.empty()) {
                // Both draws count on an exclusive upper bound: with 3 variants the index is 0 to
                // 2, and the turn is 0 to 3. They use hw::Random, as the LevelRandom of
                // GenerateMap is not handed to this method.
                const auto variant =
                    static_cast<size_t>(hw::Random::Range(0, static_cast<int>(floors.size())));
                hw::GameObject* tile = s.instantiate(*floors[variant]);
                tile->set_position(at);
                tile->set_rotation(QuarterTurns(hw::Random::Range(0, 4)));
                tile->set_active(true);
                instantiated_scenery.push_back(tile);
                // The renderer is looked for on the "Model" child; a tile without one stays in the
                // scene but takes no part in the merge.
                if (hw::GameObject* model = tile->find("Model"))
                    if (auto* r = model->get_component<hw::MeshRenderer>())
                        floor_renderers[variant].push_back(r);
            }
            const position_contents& cell = store.scenery.at(x, z);
            // Cells where StyleAt gives 0, such as walls and doorways, fall into the second column
            // together with style 2.
            const int style = store.StyleAt(x, z) == 1 ? 0 : 1;
            const hw::GameObject* prototype = nullptr;
            const auto unknown_object = [&] {
                // The old count is compared, so only the first bad cell writes the example text.
                if (unknown_cells++ == 0)
                    first_unknown = std::to_string(cell.obj_index) + " at (" + std::to_string(x) +
                                    "," + std::to_string(z) + ")";
            };
            switch (StoreMap::SceneryKindFor(cell.obj_index, show_dev_objects)) {
                case SceneryKind::none:
                    // A kind of none normally just means there is nothing to place; a negative
                    // index is reported as well.
                    if (cell.obj_index < 0) unknown_object();
                    break;
                case SceneryKind::wall:
                    prototype = wall;
                    break;
                case SceneryKind::shelf_two_tone:
                case SceneryKind::shelf_one_tone:
                case SceneryKind::wall_unit:
                case SceneryKind::cashier:
                    // The cell's object index doubles as the template index here, so these four
                    // kinds need indices below 7.
                    prototype = by_style[style][cell.obj_index];
                    break;
                case SceneryKind::prefab:
                case SceneryKind::dev_marker: {
                    const auto index = static_cast<size_t>(cell.obj_index);
                    // An index past the prefab list is reported, whereas a prefab entry with no
                    // template just leaves the cell without an object.
                    if (index < scenery_prefabs.size())
                        prototype = scenery_prefabs[index].object_template.get();
                    else
                        unknown_object();
                    break;
                }
            }
            // Empty cells, unknown indices and templates found missing earlier all end here, after
            // the floor tile has been placed.
            if (!prototype) continue;
            hw::GameObject* obj = s.instantiate(*prototype);
            obj->set_active(true);
            obj->set_position(at);
            obj->set_rotation(QuarterTurns(cell.obj_rotation));
            instantiated_scenery.push_back(obj);
            if (cell.obj_index == map_object::cashier) cashier_objects.push_back(obj);
            // This range test relies on the poster indices lying next to each other in map_object,
            // from wall_poster to jumbo_poster.
            if (cell.obj_index >= map_object::wall_poster &&
                cell.obj_index <= map_object::jumbo_poster) {
                poster_boards.push_back(obj);
                UsePosterPicture(*obj);
            }
        }
    }
    // Every cell has a tile, so the floor is the most instances of any frame; eight by eight
    // cells a mesh keeps the parts out of view mostly unshaded. The grout slabs of neighbouring
    // tiles meet edge to edge: one slab stretched under each eight by eight square shows the
    // same between the faces at a fraction of the triangles.
    floor_batches_ = s.create("floor batches");
    for (const std::vector<hw::MeshRenderer*>& tiles : floor_renderers)
        hw::merge_static(s, tiles, *floor_batches_, 8.0f, kTileFace);
    if (!floor_renderers.empty() && !floor_renderers.front().empty()) {
        // One tile of the first variant supplies the mesh, material and layer for all slabs. The
        // variants share their two colours and differ in the texture name only.
        const hw::MeshRenderer& tile = *floor_renderers.front().front();
        if (tile.mesh && tile.materials.size() > kTileGrout)
            hw::stretched_slabs(s,
                                hw::sub_mesh_data(tile.mesh->data(), static_cast<int>(kTileGrout)),
                                tile.materials[kTileGrout], tile.game_object().layer(),
                                {map_w, map_w}, 8, *floor_batches_);
    }
    // Beyond the outer walls the camera sees the car park, not an empty background.
    if (car_park && parked_car && hw::engine().frames_drawn()) {
        surroundings_ = s.create("surroundings");
        StoreSurroundings::Build(s, *surroundings_, *car_park, *parked_car, map_w,
                                 static_cast<unsigned>(GameController::level_number),
                                 scheme.style1_decorativeMain);
    }
    if (unknown_cells > 0)
        hw::log::warning("Store map: " + std::to_string(unknown_cells) +
                         " cell(s) name an object index no object has (first " + first_unknown +
                         "); they stay empty");
}

// Follows the name in mat_posters to a sprite, then to its texture, and puts that on the "Model"
// child as a new lit material. If any link of the chain is missing the board keeps its look. Only
// material slot 0 is replaced, so further sub-meshes are untouched.
void mapControl::UsePosterPicture(hw::GameObject& poster) const {
    const hw::Sprite* sprite = hw::Ui::sprites().find(mat_posters);
    const auto* texture = sprite ? hw::TextureStore::get().find(sprite->texture) : nullptr;
    hw::GameObject* model = poster.find("Model");
    auto* renderer = model ? model->get_component<hw::MeshRenderer>() : nullptr;
    if (!texture || !renderer || renderer->materials.empty()) return;
    hw::Material face(hw::shaders::kLitTexture);
    face.set_color("_Color", glm::vec4(1.0f));
    face.set_texture("_MainTex", *texture);
    renderer->materials[0] = std::move(face);
}

// Repeats the picture lookup on the boards of the last build, so a new picture can be shown
// without rebuilding the scenery.
void mapControl::UsePosterPictureOnBoards() const {
    for (hw::GameObject* board : poster_boards) UsePosterPicture(*board);
}

void mapControl::fixed_update() {
    // The value before the decrement decides. After a check sets 5, the next four steps see 5, 4,
    // 3 and 2 and return, and the fifth sees 1 and checks again. A timer at 0 or below checks at
    // once.
    const int before = check_player_near_cashier_timer--;
    if (before > 1) return;
    check_player_near_cashier_timer = 5;
    // Counts each check that comes due, even when there is no player to test.
    cashier_checks_run++;
    GameController* gc = GameController::Instance;
    if (!gc || !gc->player_humanoid) return;
    // Runs on every check while the player stays in reach, not just on arrival, so dump_on_cashier
    // is called repeatedly.
    if (store.CashierWithinReach(gc->player_humanoid->game_object().position()))
        gc->player_humanoid->dump_on_cashier();
}
