// Renders the how-to-play page pictures and the intro slides from staged moments of a real level:
// the level's own store, shoppers, carts, packs and cashiers, posed and shot from close by.
//
//   hw_guide_pictures OUT_DIR      (writes howto_page_*.png and intro_slide_*.png)
//
// The pictures are committed under assets/Sprites; re-run after the models or the store change.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/headless/harness.h"
#include "engine/render/camera_component.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builders.h"
#include "engine/ui/ui_system.h"
#include "game/actors/ai_scr.h"
#include "game/actors/humanoid.h"
#include "game/actors/tp_attributes.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"
#include "game/mapgen/map_control.h"
#include "game/visuals/camera_framing.h"
#include "game/visuals/scenery_cutaway.h"
#include "picture_tool.h"

namespace {

constexpr glm::ivec2 kPageSize{768, 396};
// The slide frame is 1100 x 660 and the picture drifts 40 either way.
constexpr glm::ivec2 kSlideSize{1288, 720};
// A store with packs on low shelves and colours that read well small.
constexpr int kLevel = 4;

// One level, held still: nobody thinks for themselves, the camera goes where a shot wants it.
class Stage {
public:
    // The renderer is held by reference and has to outlive the stage. Nothing is loaded until
    // open() succeeds, and the other methods rely on the pointers it sets.
    Stage(hw::Renderer& renderer, std::filesystem::path out, int level)
        : renderer_(renderer), out_(std::move(out)), level_(level) {}

    // Loads the level and takes hold of what the shots use. False means that the level did not
    // open, and the stage must not be used then.
    bool open() {
        harness_ = OpenLevelForPictures(level_, {{"auto_roll_collection", 1}});
        if (!harness_) return false;
        gc_ = GameController::Instance.get();
        map_ = mapControl::Instance.get();
        if (auto* anim = gc_->main_camera_parent->get_component<hw::Animation>()) anim->stop();
        if (GUIController::Instance->mainCanvas)
            GUIController::Instance->mainCanvas->set_active(false);
        // The object between the camera rig and the camera has its two components switched off and
        // its offset zeroed. The eye and target given to shoot() then describe the camera itself.
        hw::GameObject* framing = gc_->main_camera_child->parent();
        if (auto* f = framing->get_component<CameraFraming>()) f->set_enabled(false);
        if (auto* c = framing->get_component<SceneryCutaway>()) c->set_enabled(false);
        framing->set_local_position({0, 0, 0});
        for (hw::GameObject* o : gc_->ALL_HUMANS_) {
            // With the brains off, people move when a shot steers them. Input is enabled for
            // everyone, not just the player, because Steer drives rivals through the same input
            // fields.
            if (auto* brain = o->get_component<ai_scr>()) brain->set_enabled(false);
            if (auto* h = o->get_component<humanoid>()) {
                h->input_enabled = true;
                people_.push_back(h);
            }
        }
        // A canvas of its own for the staged buttons, since the level's main canvas has been
        // hidden above.
        overlay_ = hw::create_canvas(harness_->scene(), "guide_overlay", 10);
        return true;
    }

    humanoid& player() { return *gc_->player_humanoid; }
    // The i-th shopper other than the player.
    humanoid& rival(size_t i) {
        // The list follows the order of ALL_HUMANS_, so an index means the same person throughout
        // a shot. It wraps round: with 5 others, index 7 gives number 2. At least one other person
        // is needed.
        std::vector<humanoid*> others;
        for (humanoid* h : people_)
            if (h != gc_->player_humanoid) others.push_back(h);
        return *others.at(i % others.size());
    }
    size_t rivals() const { return people_.size() - 1; }
    mapControl& map() { return *map_; }
    GameController& gc() { return *gc_; }
    hw::Harness& harness() { return *harness_; }

    // Stands someone at a spot, looking toward another.
    static void place(humanoid& h, glm::vec3 at, glm::vec3 look_toward) {
        h.game_object().set_position(at);
        // The height is left out, so looking at something higher or lower does not tilt the
        // person.
        h.look_dir = glm::normalize(glm::vec3(look_toward.x - at.x, 0, look_toward.z - at.z));
        h.game_object().look_at(at + h.look_dir);
        // Input and speed left from earlier steering or collecting would carry the person off the
        // spot once frames run.
        h.h_input = h.v_input = 0;
        h.ResetAllVelocities();
    }

    // Everyone not in the shot goes far away.
    void clear_floor() {
        // This moves the whole list, the player too, so a shot places its cast afterwards. People
        // stand 3 apart to keep them from piling up: number 0 goes to x = -200 and number 5 to x =
        // -215.
        for (size_t i = 0; i < people_.size(); i++)
            people_[i]->game_object().set_position(
                {-200.0f - 3.0f * static_cast<float>(i), 0, -200});
    }

    // The nearest roll pack on a shelf to a point, golden or not.
    hw::GameObject* pack_near(glm::vec3 p, bool gold = false) {
        hw::GameObject* best = nullptr;
        for (hw::GameObject* r : map_->toilet_papers_remaining) {
            auto* attrs = r ? r->get_component<TpAttributes>() : nullptr;
            // `gold` picks one kind and excludes the other, and a pack without attributes counts
            // as plain. Empty entries in the list are passed over. The result is null when no pack
            // of that kind is left.
            if (!r || gold != (attrs && attrs->is_gold)) continue;
            if (!best || glm::distance(r->position(), p) < glm::distance(best->position(), p))
                best = r;
        }
        return best;
    }

    // Fills someone's cart with the packs nearest to them, as collecting would.
    void fill_cart(humanoid& h, int packs, bool gold = false) {
        const glm::vec3 at = h.game_object().position();
        for (int i = 0; i < packs && h.has_empty(); i++) {
            // The distance is measured from where the person stood at the start, not from the pack
            // visited last, so the cart fills from the shelves round that spot.
            hw::GameObject* pack = pack_near(at, gold);
            if (!pack) return;
            // Multiplying by (1, 0, 1) drops the shelf height: for a pack at (5, 1.2, 9) the
            // person stands at (5, 0, 9). Collecting may also change the pose, which is why the
            // shots place the person again after filling a cart.
            h.game_object().set_position(pack->position() * glm::vec3(1, 0, 1));
            h.attempt_collect();
        }
        h.game_object().set_position(at);
    }

    void frames(int n) { harness_->frames(n); }

    // The on-screen action buttons of the level, in the picture's corner; `pressed` is drawn held
    // down. Collect shows only for manual collection, as in the level.
    void show_buttons(bool with_collect, const char* pressed) {
        // Buttons of an earlier call go first, so calling twice does not stack two sets.
        clear_overlay();
        struct B {
            const char* name;
            const char* icon;
            glm::vec4 tint;
            glm::vec2 at;
        };
        const B kButtons[] = {{"collect", "icon_collect", {0.42f, 0.82f, 0.35f, 1}, {-420, 300}},
                              {"punch", "icon_punch", {1.0f, 0.36f, 0.36f, 1}, {-140, 300}},
                              {"ram", "icon_ram", {0.35f, 0.7f, 0.98f, 1}, {-420, 20}},
                              {"throw", "icon_throw", {1.0f, 0.62f, 0.2f, 1}, {-140, 20}}};
        for (const B& b : kButtons) {
            if (!with_collect && std::string(b.name) == "collect") continue;
            // `pressed` must not be null, as it is compared with a string. Shots without buttons
            // skip the call instead.
            const bool down = std::string(b.name) == pressed;
            hw::RectTransform* face = hw::add_ui_child(*overlay_, b.name);
            // Both anchors sit in the same corner, so size_delta is the full size of the button
            // and the negative x offsets run inward from the right edge. Punch ends up at (-140,
            // 430) from that corner.
            face->anchor_min = face->anchor_max = {1, 0};
            face->anchored_position = b.at + glm::vec2(0, 130);
            face->size_delta = {250, 250};
            auto* bg = face->game_object().add_component<hw::Image>();
            bg->sprite = down ? "button_pressed" : "button_released";
            bg->color = down ? b.tint : b.tint * glm::vec4(0.8f, 0.8f, 0.8f, 1);
            hw::RectTransform* icon = hw::add_ui_child(face->game_object(), "icon");
            // The icon sits 18 units lower on a pressed button, so it goes down with the face.
            icon->anchored_position = {0, down ? -14.0f : 4.0f};
            icon->size_delta = {135, 135};
            icon->game_object().add_component<hw::Image>()->sprite = b.icon;
            buttons_.push_back(&face->game_object());
        }
    }
    void clear_overlay() {
        // The list holds the faces; each icon is a child of its face and is not listed separately.
        // The list is emptied afterwards so that no destroyed object is destroyed again.
        for (hw::GameObject* b : buttons_) harness_->scene().destroy(b);
        buttons_.clear();
    }

    // Points the camera from `eye` at `target` and saves what it sees.
    void shoot(const std::string& name, glm::vec3 eye, glm::vec3 target, glm::ivec2 size,
               float fov = 40.0f) {
        hw::GameObject* rig = gc_->main_camera_parent;
        rig->set_position(eye);
        rig->look_at(target);
        // The camera's own offset and turn are cleared, because the rig alone carries the pose.
        gc_->main_camera_child->set_local_position({0, 0, 0});
        gc_->main_camera_child->set_local_rotation({1, 0, 0, 0});
        if (auto* lens = gc_->main_camera_child->get_component<hw::CameraComponent>())
            lens->settings.fov_y_degrees = fov;
        // One more frame passes with the camera in place before the picture is taken, so the
        // action moves on by a frame after the shot's own count.
        harness_->frames(1);
        // Running a frame lets the level's own code act on the rig, so the pose is set again right
        // before rendering.
        rig->set_position(eye);
        rig->look_at(target);
        // The interface is laid out for the size of the picture, not the window, so the buttons
        // land in the picture's corner.
        hw::Ui::set_screen_size(size);
        hw::RenderTarget target_image(size.x, size.y);
        hw::SceneRenderer sr(renderer_);
        sr.render(harness_->scene(), size, &target_image);
        const auto file = out_ / (name + ".png");
        renderer_.read_back(&target_image).save_png(file);
        std::printf("%s\n", file.c_str());
    }

private:
    hw::Renderer& renderer_;
    std::filesystem::path out_;
    int level_;
    std::unique_ptr<hw::Harness> harness_;
    GameController* gc_ = nullptr;
    mapControl* map_ = nullptr;
    std::vector<humanoid*> people_;
    hw::GameObject* overlay_ = nullptr;
    std::vector<hw::GameObject*> buttons_;
};

glm::vec3 flat(glm::vec3 v) {
    return {v.x, 0, v.z};
}

// A piece of open floor with a clear line toward the camera: `c` its middle, `right` and `back`
// (toward the camera) its axes on the floor.
struct Floor {
    glm::vec3 c, right, back;
    // Turns picture-like coordinates into a place in the store. With c = (10, 0, 10), right = (1,
    // 0, 0) and back = (0, 0, -1), at(2, 3) is (12, 0, 7): two to the right and three nearer the
    // camera.
    glm::vec3 at(float x, float z) const { return c + right * x + back * z; }
};

// Free-standing displays give way to a staged crowd; walls and tills stay.
bool Movable(int32_t index) {
    // An empty cell also passes, so OpenFloor tests for empty separately before it counts a cell
    // as something to clear.
    return index != map_object::wall && index != map_object::wall_unit &&
           index != map_object::cashier && index != map_object::cashier_part &&
           index != map_object::wall_poster && index != map_object::jumbo_poster;
}

// Clears the free-standing displays off a stretch of floor of 7 x 6 cells, with 4 more toward
// the camera, where the fewest have to go, and rebuilds the scenery as the editor does.
Floor OpenFloor(Stage& s) {
    // Tries each empty space with the camera on each of four sides and keeps the choice that
    // removes the fewest displays. The store is changed for good, so places found by BestAisle or
    // pack_near beforehand may no longer hold.
    StoreMap& store = s.map().store;
    // The outermost ring of cells is refused along with everything beyond it.
    auto in_store = [&](glm::ivec2 c) {
        return c.x > 0 && c.y > 0 && c.x < StoreMap::map_w - 1 && c.y < StoreMap::map_w - 1;
    };
    Floor best{};
    int best_cost = 1 << 30;
    std::vector<glm::ivec2> best_cells;
    for (glm::vec3 p : store.empty_spaces)
        for (glm::vec3 back :
             {glm::vec3(0, 0, -1), glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0)}) {
            // The sideways axis for this camera side: back = (0, 0, -1) gives right = (1, 0, 0).
            const glm::vec3 right = -glm::cross(glm::vec3(0, 1, 0), back);
            int cost = 0;
            std::vector<glm::ivec2> cells;
            // Covers 7 cells across and 10 deep, 70 in all. Both loops stop as soon as the cost
            // reaches the best so far, since such a place cannot win any more.
            for (int dx = -3; dx <= 3 && cost < best_cost; dx++)
                for (int dz = -2; dz <= 7 && cost < best_cost; dz++) {
                    const glm::vec3 q = p + right * float(dx) + back * float(dz);
                    const glm::ivec2 c(static_cast<int>(std::lround(q.x)),
                                       static_cast<int>(std::lround(q.z)));
                    if (!in_store(c) || !Movable(store.scenery.at(c.x, c.y).obj_index)) {
                        // This cost equals the starting value of best_cost, so it ends both loops
                        // and fails the strict comparison below. A place with a wall or till in it
                        // is never chosen, not even as the first.
                        cost = 1 << 30;
                    } else if (store.scenery.at(c.x, c.y).obj_index != map_object::empty) {
                        cost++;
                        cells.push_back(c);
                    }
                }
            if (cost < best_cost) {
                best_cost = cost;
                best = {p, right, back};
                best_cells = cells;
            }
        }
    for (glm::ivec2 c : best_cells) store.scenery.at(c.x, c.y) = position_contents(0, 0);
    // Packs whose shelf has just been cleared would hang in the air. They are destroyed and taken
    // off the list too, so that pack_near does not offer them later. This has to come after the
    // cells are emptied, as map_empty_at decides which packs go.
    auto& rolls = s.map().toilet_papers_remaining;
    for (auto it = rolls.begin(); it != rolls.end();) {
        if (*it && s.map().map_empty_at((*it)->position())) {
            s.harness().scene().destroy(*it);
            it = rolls.erase(it);
        } else {
            ++it;
        }
    }
    s.map().RebuildAllScenery();
    return best;
}

// A spot on the floor beside a pack on the aisle side of its shelf, the way out from the shelf
// and the way along the aisle.
struct Aisle {
    glm::vec3 pack, spot, out, along;
};

Aisle AisleAt(Stage& s, const hw::GameObject& pack) {
    const glm::vec3 p = flat(pack.position());
    // Rounds to the nearest cell centre: (4.7, 0, 9.2) becomes (5, 0, 9).
    const glm::vec3 cell = glm::floor(p + glm::vec3(0.5f, 0, 0.5f));
    for (glm::vec3 side :
         {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
        const glm::vec3 along(side.z, 0, side.x);
        // A side counts as an aisle when the cell beside the shelf and both its neighbours along
        // the shelf are open. The first side that passes wins, in the order +x, -x, +z, -z.
        if (s.map().map_empty_at(cell + side) && s.map().map_empty_at(cell + side + along) &&
            s.map().map_empty_at(cell + side - along))
            return {p, cell + side, side, along};
    }
    // With no such side, +x is assumed. BestAisle counts the open cells there, so a boxed-in pack
    // loses to one with more room.
    return {p, cell + glm::vec3(1, 0, 0), {1, 0, 0}, {0, 0, 1}};
}

// The pack in the most open aisle, so a shot has room around it.
Aisle BestAisle(Stage& s, bool gold) {
    Aisle best{};
    // Starting at -1 lets the first pack win even with no open cell round it. On a tie the earlier
    // pack stays.
    int best_count = -1;
    for (hw::GameObject* r : s.map().toilet_papers_remaining) {
        if (!r) continue;
        auto* attrs = r->get_component<TpAttributes>();
        if (gold != (attrs && attrs->is_gold)) continue;
        const Aisle a = AisleAt(s, *r);
        // Counts open cells in a patch 5 long and 3 deep in front of the shelf, so 15 is the most
        // a pack can get.
        int count = 0;
        for (int d = -2; d <= 2; d++)
            for (int o = 0; o <= 2; o++)
                count +=
                    s.map().map_empty_at(a.spot + a.along * float(d) + a.out * float(o)) ? 1 : 0;
        if (count > best_count) {
            best_count = count;
            best = a;
        }
    }
    return best;
}

// Walks someone one physics step in a direction, so their cart and look follow it.
void Steer(Stage& s, humanoid& h, glm::vec3 dir, int steps = 1) {
    // The input is in world axes, with x going to h_input and z to v_input. It is set back to zero
    // after the steps, so the person is not still walking while the shot's frames run.
    h.h_input = dir.x;
    h.v_input = dir.z;
    s.harness().physics_steps(steps);
    h.h_input = h.v_input = 0;
}

constexpr glm::vec3 kChest{0, 0.7f, 0};

// The name serves twice: main matches it against the command line, and shoot() uses it as the file
// name without its extension.
struct Shot {
    const char* name;
    glm::ivec2 size;
    std::function<void(Stage&, const char*, glm::ivec2)> stage;
};

// Draws the before and after of one pick-up. Before, the player stands 2.2 short of the pack along
// the aisle; after, beside it with the collecting done. The aisle is chosen first, because
// collecting can change which packs are left to choose from.
void Collecting(Stage& s, const char* name, glm::ivec2 size, bool collected, const char* button) {
    const Aisle a = BestAisle(s, false);
    s.clear_floor();
    const glm::vec3 at = collected ? a.spot : a.spot - a.along * 2.2f;
    Stage::place(s.player(), at, at + a.along);
    if (collected) s.player().attempt_collect();
    if (button) s.show_buttons(true, button);
    s.frames(collected ? 6 : 2);
    // The camera aims between the player and the pack. Before the pick-up that is 1.1 short of the
    // spot; afterwards the two points are the same.
    const glm::vec3 mid = (at + a.spot) * 0.5f;
    s.shoot(name, mid + a.out * 3.6f + a.along * 1.6f + glm::vec3(0, 2.6f, 0), mid + kChest, size);
}

// The customers' side of the first till: the way from it over open floor, and along it.
void TillSide(Stage& s, const hw::GameObject& till, glm::vec3* out, glm::vec3* along) {
    const glm::vec3 t = flat(till.position());
    for (glm::vec3 d : {till.forward(), -till.forward(), till.right(), -till.right()}) {
        d = glm::normalize(flat(d));
        bool open = true;
        // A side is open when the three cells going out from the till are empty, which leaves room
        // for the player, who stands at most 3 away. If no side passes, the till's forward
        // direction is used.
        for (int k = 1; k <= 3 && open; k++) open = s.map().map_empty_at(t + d * float(k));
        if (open) {
            *out = d;
            *along = glm::vec3(d.z, 0, -d.x);
            return;
        }
    }
    *out = glm::normalize(flat(till.forward()));
    *along = glm::vec3(out->z, 0, -out->x);
}

// A full cart on its way to the till, or at the till handing the rolls over.
void AtTill(Stage& s, const char* name, glm::ivec2 size, bool unloading) {
    // Takes the first till on the map; at() throws if the level has none.
    hw::GameObject* till = s.map().cashier_objects.at(0);
    const glm::vec3 t = flat(till->position());
    glm::vec3 out, along;
    TillSide(s, *till, &out, &along);
    const glm::vec3 at = t + out * (unloading ? 1.9f : 3.0f);
    s.clear_floor();
    Stage::place(s.player(), at, at);
    s.fill_cart(s.player(), 3);
    // Filling the cart moved the player from pack to pack, so the place and the look toward the
    // till are set again before unloading starts.
    Stage::place(s.player(), at, t);
    if (unloading) s.player().dump_on_cashier();
    s.frames(unloading ? 5 : 2);
    const glm::vec3 mid = (at + t) * 0.5f;
    s.shoot(name, mid + out * 3.2f + along * 2.6f + glm::vec3(0, 2.6f, 0), mid + kChest, size);
}

// The way the player goes in the action shots: to the right and a little toward the camera,
// so faces show.
glm::vec3 ActionWay(const Floor& f) {
    // Adding 0.55 of `back` turns the way about 29 degrees toward the camera.
    return glm::normalize(f.right + f.back * 0.55f);
}

void Fight(Stage& s, const char* name, glm::ivec2 size, const char* button, bool with_collect,
           int frames_after) {
    // The puncher and the target stand 1.35 apart on the action line. The floor is cleared of
    // displays before anyone is placed, and the rival's cart is filled before the player takes
    // position, so that nothing moves the pair between placing and punching.
    const Floor f = OpenFloor(s);
    const glm::vec3 d = ActionWay(f);
    s.clear_floor();
    humanoid& p = s.player();
    humanoid& r = s.rival(1);
    const glm::vec3 start = f.at(-0.6f, 0), target = start + d * 1.35f;
    Stage::place(r, target, target + f.back);
    s.fill_cart(r, 2);
    Stage::place(r, target, target - d);
    Stage::place(p, start, start + d);
    Steer(s, p, d);
    if (button) s.show_buttons(with_collect, button);
    p.do_punch(true, false);
    // The picture of the aftermath needs rolls on the floor. If the rival still holds both packs
    // after the punch call, a drop is made directly; if some are gone already, no second one is
    // added.
    if (frames_after > 0 && r.filled_slots() == 2) r.CreateTPDrop(p.game_object(), false);
    // With no count given, 8 frames catch the punch itself; the aftermath asks for 40.
    s.frames(frames_after > 0 ? frames_after : 8);
    // Aiming further right moves the pair to the left in the picture, away from the buttons.
    const glm::vec3 mid = (start + target) * 0.5f + f.right * (button ? 1.0f : 0.0f);
    const float away = frames_after > 0 ? 5.0f : 4.0f;
    s.shoot(name, mid + f.back * away + f.right * 0.6f + glm::vec3(0, 2.5f, 0),
            mid + glm::vec3(0, 0.8f, 0), size);
}

void Throwing(Stage& s, const char* name, glm::ivec2 size, const char* button, bool with_collect,
              bool hit) {
    // The player throws at a rival 3.8 away, almost straight across the picture. Carts are filled
    // before the final placing, and the short steer comes last before the throw, so cart and look
    // already follow the throwing line.
    const Floor f = OpenFloor(s);
    const glm::vec3 d = glm::normalize(f.right + f.back * 0.25f);
    s.clear_floor();
    humanoid& p = s.player();
    humanoid& r = s.rival(2);
    const glm::vec3 start = f.at(-1.8f, -0.3f), target = start + d * 3.8f;
    s.fill_cart(p, 2);
    Stage::place(r, target, start);
    s.fill_cart(r, 3);
    Stage::place(r, target, start);
    Stage::place(p, start, start + d);
    Steer(s, p, d);
    if (button) s.show_buttons(with_collect, button);
    p.do_throw_tp();
    s.frames(hit ? 30 : 7);
    // After 7 frames the camera aims at 1.9, the middle of the throwing line; after 30 frames it
    // aims at 3.4, close to the rival.
    const glm::vec3 mid = start + d * (hit ? 3.4f : 1.9f) + f.right * (button ? 0.9f : 0.0f);
    s.shoot(name, mid + f.back * 4.8f + glm::vec3(0, 2.7f, 0), mid + glm::vec3(0, 0.6f, 0), size);
}

void Ramming(Stage& s, const char* name, glm::ivec2 size, const char* button, bool with_collect,
             bool crowd) {
    // Shows the ram either alone after 10 frames or, with `crowd`, running into four shoppers
    // after 18. The camera aims further along the line for the crowd, at 2.6 instead of 1.2, where
    // the front row stands.
    const Floor f = OpenFloor(s);
    const glm::vec3 d = ActionWay(f);
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), d));
    s.clear_floor();
    humanoid& p = s.player();
    const glm::vec3 start = f.at(-2.4f, -1.2f);
    if (crowd)
        for (int i = 0; i < 4; i++) {
            // The four stand in a zigzag across the path: at 2.6, 3.5, 2.6 and 3.5 ahead, and at
            // -1.2, -0.4, 0.4 and 1.2 to the side.
            const glm::vec3 at =
                start + d * (2.6f + 0.9f * float(i % 2)) + side * (0.8f * float(i) - 1.2f);
            Stage::place(s.rival(i), at, start);
        }
    Stage::place(p, start, start + d);
    Steer(s, p, d);
    if (button) s.show_buttons(with_collect, button);
    p.do_cart_ram();
    s.frames(crowd ? 18 : 10);
    const glm::vec3 mid = start + d * (crowd ? 2.6f : 1.2f) + f.right * (button ? 0.8f : 0.0f);
    s.shoot(name, mid + f.back * 4.4f + f.right * 0.4f + glm::vec3(0, 2.6f, 0),
            mid + glm::vec3(0, 0.7f, 0), size);
}

// Each entry stages one picture on a level that main has just opened, so entries do not depend on
// one another or on their order. In the action pages, the auto and manual versions differ by
// whether the collect button is shown.
const Shot kShots[] = {
    {"howto_page_0_a", kPageSize,
     [](Stage& s, const char* name, glm::ivec2 size) {
         const Aisle a = BestAisle(s, false);
         s.clear_floor();
         Stage::place(s.player(), a.spot, a.spot);
         s.fill_cart(s.player(), 3);
         // Steps 0.4 out from the shelf and faces against `along`, the side the camera stands on,
         // so the player is seen from the front.
         Stage::place(s.player(), a.spot + a.out * 0.4f, a.spot + a.out * 0.4f - a.along);
         s.frames(2);
         const glm::vec3 at = a.spot + a.out * 0.4f;
         s.shoot(name, at + a.out * 2.2f - a.along * 2.6f + glm::vec3(0, 1.9f, 0), at + kChest,
                 size);
     }},
    {"howto_page_0_b", kPageSize,
     [](Stage& s, const char* name, glm::ivec2 size) {
         const Floor f = OpenFloor(s);
         s.clear_floor();
         const glm::vec3 eye = f.at(0, 4.5f) + glm::vec3(0, 2.2f, 0);
         for (int i = 0; i < 5; i++) {
             const glm::vec3 at = f.at(-2.4f + 1.2f * float(i), -0.8f * float(i % 2));
             humanoid& r = s.rival(i);
             Stage::place(r, at, flat(eye));
             // Carts hold 0, 1, 2, 0 and 1 packs, which makes the crowd look mixed. Filling comes
             // between two placings: the first sets where packs are searched for, the second
             // restores the pose.
             s.fill_cart(r, i % 3);
             Stage::place(r, at, flat(eye));
         }
         s.frames(4);
         s.shoot(name, eye, f.at(0, -0.3f) + glm::vec3(0, 0.5f, 0), size);
     }},
    {"howto_page_1_a_auto", kPageSize,
     [](Stage& s, const char* name, glm::ivec2 size) {
         Collecting(s, name, size, false, nullptr);
     }},
    {"howto_page_1_b_auto", kPageSize,
     [](Stage& s, const char* name, glm::ivec2 size) { Collecting(s, name, size, true, nullptr); }},
    {"howto_page_1_a_manual", kPageSize,
     [](Stage& s, const char* name, glm::ivec2 size) { Collecting(s, name, size, false, ""); }},
    {"howto_page_1_b_manual", kPageSize,
     [](Stage& s, const char* name, glm::ivec2 size) {
         Collecting(s, name, size, true, "collect");
     }},
    {"howto_page_2_a", kPageSize,
     [](Stage& s, const char* name, glm::ivec2 size) { AtTill(s, name, size, false); }},
    {"howto_page_2_b", kPageSize,
     [](Stage& s, const char* name, glm::ivec2 size) { AtTill(s, name, size, true); }},
    {"howto_page_3_a_auto", kPageSize,
     [](Stage& s, const char* name, glm::ivec2 size) { Fight(s, name, size, "punch", false, 0); }},
    {"howto_page_3_a_manual", kPageSize,
     [](Stage& s, const char* name, glm::ivec2 size) { Fight(s, name, size, "punch", true, 0); }},
    {"howto_page_3_b", kPageSize,
     [](Stage& s, const char* name, glm::ivec2 size) { Fight(s, name, size, nullptr, false, 40); }},
    {"howto_page_4_a_auto", kPageSize,
     [](Stage& s, const char* name, glm::ivec2 size) {
         Throwing(s, name, size, "throw", false, false);
     }},
    {"howto_page_4_a_manual", kPageSize,
     [](Stage& s, const char* name, glm::ivec2 size) {
         Throwing(s, name, size, "throw", true, false);
     }},
    {"howto_page_4_b", kPageSize,
     [](Stage& s, const char* name, glm::ivec2 size) {
         Throwing(s, name, size, nullptr, false, true);
     }},
    {"howto_page_5_a_auto", kPageSize,
     [](Stage& s, const char* name, glm::ivec2 size) {
         Ramming(s, name, size, "ram", false, false);
     }},
    {"howto_page_5_a_manual", kPageSize,
     [](Stage& s, const char* name, glm::ivec2 size) {
         Ramming(s, name, size, "ram", true, false);
     }},
    {"howto_page_5_b", kPageSize,
     [](Stage& s, const char* name, glm::ivec2 size) {
         Ramming(s, name, size, nullptr, false, true);
     }},
    // The back-story.
    {"intro_slide_0", kSlideSize,
     [](Stage& s, const char* name, glm::ivec2 size) {
         // Lockdown: an empty store, the staff ducking behind their tills.
         s.clear_floor();
         for (hw::GameObject* till : s.map().cashier_objects)
             if (auto* anim = till->get_component<hw::Animation>()) {
                 // The animation that is running is stopped first, then the hiding clip is played
                 // a single time. The 90 frames below give it time to take effect before the
                 // picture.
                 anim->stop();
                 anim->set_wrap_mode("grocery-person-hide", hw::WrapMode::Once);
                 anim->play("grocery-person-hide");
             }
         s.frames(90);
         const float w = static_cast<float>(StoreMap::map_w);
         // The camera hangs 17 up and 7 outside the store's z = 0 edge, centred on its width, and
         // looks down at a point 42 percent of the way in.
         s.shoot(name, {w * 0.5f, 17.0f, -7.0f}, {w * 0.5f, 0, w * 0.42f}, size, 50.0f);
     }},
    {"intro_slide_1", kSlideSize,
     [](Stage& s, const char* name, glm::ivec2 size) {
         // Gold fever: shoppers gather round a golden pack.
         const Aisle a = BestAisle(s, true);
         s.clear_floor();
         const glm::vec3 spots[] = {a.spot - a.along * 0.9f, a.spot + a.out * 1.2f - a.along * 0.6f,
                                    a.spot + a.along * 0.9f,
                                    a.spot + a.out * 1.4f + a.along * 0.7f};
         // Uses rivals 2 to 5 and turns each of them toward the pack.
         for (int i = 0; i < 4; i++) Stage::place(s.rival(i + 2), spots[i], a.pack);
         s.frames(3);
         s.shoot(name, a.pack + a.along * 3.6f + a.out * 1.6f + glm::vec3(0, 2.2f, 0),
                 a.pack + a.out * 0.7f + glm::vec3(0, 0.7f, 0), size, 44.0f);
     }},
    {"intro_slide_2", kSlideSize,
     [](Stage& s, const char* name, glm::ivec2 size) {
         // Chaos in the aisles: punches, rams and flying rolls all at once.
         const Floor f = OpenFloor(s);
         s.clear_floor();
         humanoid& p = s.player();
         Stage::place(p, f.at(-2.5f, 0.5f), f.at(0, 0.5f));
         s.fill_cart(p, 2);
         for (int i = 0; i < 6; i++) {
             humanoid& r = s.rival(i);
             // Spreads six rivals from x = -1.8 to 4.7 in three rows, at -1.2, -0.1 and 1.0 toward
             // the camera.
             const glm::vec3 at = f.at(-1.8f + 1.3f * float(i), -1.2f + 1.1f * float(i % 3));
             Stage::place(r, at, f.at(0, 0));
             s.fill_cart(r, 1 + i % 3);
             // Odd numbers look left and even ones right, so neighbours face different ways.
             Stage::place(r, at, i % 2 ? f.at(-3, 0) : f.at(3, 0));
         }
         Steer(s, p, f.right);
         p.do_cart_ram();
         Steer(s, s.rival(1), -f.right);
         s.rival(1).do_punch(true, false);
         Steer(s, s.rival(4), -f.right);
         s.rival(4).do_throw_tp();
         s.frames(14);
         // A second punch is thrown 14 frames after the first actions and 6 before the picture, so
         // the two punches are caught at different stages.
         s.rival(3).do_punch(true, false);
         s.frames(6);
         s.shoot(name, f.at(0.4f, 5.0f) + glm::vec3(0, 3.0f, 0), f.at(0.4f, -0.4f), size, 46.0f);
     }},
    {"intro_slide_3", kSlideSize,
     [](Stage& s, const char* name, glm::ivec2 size) {
         // The stand-off: two households guard their full carts and glare.
         const Floor f = OpenFloor(s);
         s.clear_floor();
         for (int i = 0; i < 4; i++) {
             humanoid& r = s.rival(i + 1);
             // The first two rivals stand on the left and the other two on the right, in rows at
             // -0.6 and 0.6. Each one then faces the person straight across.
             const float x = i < 2 ? -1.6f : 1.6f;
             const glm::vec3 at = f.at(x, -0.6f + 1.2f * float(i % 2));
             Stage::place(r, at, at);
             s.fill_cart(r, 3);
             Stage::place(r, at, f.at(-x, -0.6f + 1.2f * float(i % 2)));
         }
         s.frames(3);
         s.shoot(name, f.at(0, 4.6f) + glm::vec3(0, 1.4f, 0), f.at(0, 0) + glm::vec3(0, 0.6f, 0),
                 size, 44.0f);
     }},
    {"intro_slide_4", kSlideSize,
     [](Stage& s, const char* name, glm::ivec2 size) {
         // A hero steps out of the crowd: the player rams through, shoppers flying aside.
         const Floor f = OpenFloor(s);
         s.clear_floor();
         humanoid& p = s.player();
         const glm::vec3 start = f.at(0, -2.5f);
         for (int i = 0; i < 4; i++) {
             // The crowd stands between the player at -2.5 and the camera, in a line from -1.2 to
             // 1.2 with every second one half a step nearer. The player rams along `back`, so the
             // charge comes toward the viewer.
             const glm::vec3 at = f.at(-1.2f + 0.8f * float(i), -0.8f + 0.5f * float(i % 2));
             Stage::place(s.rival(i), at, start);
         }
         Stage::place(p, start, f.at(0, 4));
         s.fill_cart(p, 3);
         Stage::place(p, start, f.at(0, 4));
         Steer(s, p, f.back);
         p.do_cart_ram();
         s.frames(16);
         s.shoot(name, f.at(0.6f, 4.2f) + glm::vec3(0, 1.8f, 0),
                 f.at(0, -0.6f) + glm::vec3(0, 0.7f, 0), size, 48.0f);
     }},
    {"intro_slide_5", kSlideSize,
     [](Stage& s, const char* name, glm::ivec2 size) {
         // The legend: the player with a cart of gold, seen from low down, the crowd looking on.
         const Floor f = OpenFloor(s);
         s.clear_floor();
         humanoid& p = s.player();
         const glm::vec3 at = f.at(0, 0.5f);
         Stage::place(p, at, at);
         // Asks for golden packs alone. If the level has fewer than three left, the cart is filled
         // with as many as there are.
         s.fill_cart(p, 3, true);
         Stage::place(p, at, f.at(1.4f, 4));
         for (int i = 0; i < 4; i++) {
             const glm::vec3 behind = f.at(-2.4f + 1.6f * float(i), -2.2f - 0.5f * float(i % 2));
             Stage::place(s.rival(i), behind, at);
         }
         s.frames(3);
         // The eye is at 0.55 and the target at 0.95 above the floor, so the camera looks slightly
         // up at the player.
         s.shoot(name, f.at(-0.7f, 3.6f) + glm::vec3(0, 0.55f, 0), at + glm::vec3(0.2f, 0.95f, 0),
                 size, 42.0f);
     }},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR [NAME...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    // The window is opened before the renderer is made, and the program stops with status 1 if
    // there is none.
    auto window = OpenPictureWindow(out);
    if (!window) return 1;
    hw::Renderer renderer;
    for (const Shot& shot : kShots) {
        // Names after the folder pick single pictures; without any, all are made. A name that
        // matches no entry is passed over without a message.
        if (argc > 2 && std::find(argv + 2, argv + argc, std::string(shot.name)) == argv + argc)
            continue;
        // A new stage for each picture, because staging clears shelves, takes packs and moves
        // people, and the next picture needs the store whole again.
        Stage s(renderer, out, kLevel);
        // A level that fails to open ends the run at once; pictures saved before that stay in the
        // folder.
        if (!s.open()) return 1;
        shot.stage(s, shot.name, shot.size);
    }
    return 0;
}
