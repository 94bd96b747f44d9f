/*
 * Assembles the boss parts of a level scene in code and sums up the boss fight for the report.
 * BuildBossControl creates one BossControl object and fills its prefab fields with templates made
 * by the helpers: big bosses, minions and rain, with the gas cloud held by the boss that uses it.
 * It then adds the speech box and the animation clips to the HUD and the camera. AddBossReport is
 * separate: it reads the live BossControl and GameController through their Instance pointers and
 * changes only the report.
 */
#include "game/scenes/boss_scene_parts.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/anim/animation.h"
#include "engine/audio/clip_loader.h"
#include "engine/core/scene.h"
#include "engine/render/effect_renderers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_template.h"
#include "engine/render/shader_catalog.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builders.h"
#include "game/actors/character_template.h"
#include "game/actors/humanoid.h"
#include "game/actors/red_flasher.h"
#include "game/boss/ai_scr_boss.h"
#include "game/boss/ai_scr_minion.h"
#include "game/boss/boss_control.h"
#include "game/boss/fart_emitter.h"
#include "game/boss/rain_particle_emitter.h"
#include "game/boss/tornado_debris_controller.h"
#include "game/boss/tornado_roar_sfx.h"
#include "game/cosmetics/human_model.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"
#include "game/level/level_progression.h"
#include "game/level/pc_detector.h"

namespace {

std::shared_ptr<const hw::AudioClip> BossSound(const char* name) {
    return hw::LoadClip(std::string("Assets/sfx/boss/") + name);
}

// Each caller gets its own copy, because callers rename, rescale and restyle it; those changes
// must not reach the shared character template.
std::shared_ptr<hw::GameObject> CharacterCopy() {
    return std::shared_ptr<hw::GameObject>(make_character_template()->clone());
}

// An Animation already on the object is reused with its settings as they are. A new one is created
// with automatic play off, so adding clips does not start one.
void AddClips(hw::GameObject& object, std::initializer_list<const char*> clips) {
    auto* anim = object.get_component<hw::Animation>();
    if (!anim) {
        anim = object.add_component<hw::Animation>();
        anim->play_automatically = false;
    }
    for (const char* clip : clips) anim->add_clip(clip);
}

// A big humanoid boss: the walking character made huge (the boss file's items dress it), with
// the boss clips and a "victim" shopper in its hand shown once it has caught the player.
std::shared_ptr<hw::GameObject> BigHumanoid(const char* name) {
    constexpr float kScale = 2.4f;
    std::shared_ptr<hw::GameObject> boss = CharacterCopy();
    boss->set_name(name);
    boss->set_local_scale(glm::vec3(kScale));
    // A giant needs its hands free for grabbing: no cart.
    if (hw::GameObject* cart = boss->find("cart")) cart->set_active(false);
    AddClips(*boss, {"boss_walk", "boss_idle", "boss_grab", "boss_devour"});
    boss->add_component<ai_scr_boss>();
    // Relies on the character template to bring a humanoid. Turdnado has to add its own, since its
    // model is not built from that template.
    boss->get_component<humanoid>()->mob_style = humanoid::mob_style_T::big_boss;

    hw::GameObject* victim = boss->add_child("victim");
    // Only the figure's children are wanted, not its root. Each set_parent takes child 0 away from
    // the figure, so the loop ends when none are left; counting an index upwards would skip every
    // second part.
    std::shared_ptr<hw::GameObject> figure = hw::ModelLibrary::get("character")->clone();
    while (figure->child_count() > 0) figure->child(0)->set_parent(victim, false);
    // The cart is looked up under victim, so this has to follow the move of the parts.
    if (hw::GameObject* cart = victim->find("cart")) cart->set_active(false);
    victim->set_local_position({0.45f, 0.75f, 0.55f});
    victim->set_local_euler({0.0f, 0.0f, -70.0f});
    // The victim hangs under the scaled boss, so its own scale is divided by that: 0.9 / 2.4 =
    // 0.375, which comes out at 0.9 in the world.
    victim->set_local_scale(glm::vec3(0.9f / kScale));
    victim->set_active(false);
    victim->add_component<HumanModel>()->animatable = false;
    return boss;
}

std::shared_ptr<const hw::GameObject> FartCloud() {
    std::shared_ptr<hw::GameObject> cloud = hw::ModelLibrary::get("fart_cloud")->clone();
    cloud->set_name("fart cloud");
    hw::ParticleSettings s;
    s.max_particles = 24;
    s.rate = 5;
    s.lifetime_min = 1.2f;
    s.lifetime_max = 2.0f;
    s.start_size = 0.35f;
    s.start_velocity = {0.0f, 0.5f, 0.0f};
    s.velocity_randomness = 0.4f;
    s.spawn_radius = 0.35f;
    s.gravity = {0.0f, 0.1f, 0.0f};
    // Alpha falls from 0.8 to 0 while the size key grows from 0.6 to 1.6, so a puff thins out as
    // it spreads instead of vanishing at full strength.
    s.color_over_life.keys = {{0.0f, {0.62f, 0.8f, 0.2f, 0.8f}},
                              {1.0f, {0.5f, 0.62f, 0.15f, 0.0f}}};
    s.size_over_life.keys = {{0.0f, 0.6f}, {1.0f, 1.6f}};
    auto* puffs = cloud->add_component<hw::ParticleEmitter>(s);
    puffs->system.set_emitting(true);
    return cloud;
}

// Body, brain, clips and victim come from BigHumanoid, as for Mega Karen; only the emitter with
// its cloud template and three sounds is added here.
std::shared_ptr<const hw::GameObject> FartKing() {
    std::shared_ptr<hw::GameObject> king = BigHumanoid("Fart King");
    auto* farts = king->add_component<FartEmitter>();
    farts->prefab = FartCloud();
    farts->fart1 = BossSound("fart_1");
    farts->fart2 = BossSound("fart_2");
    farts->fart3 = BossSound("fart_3");
    return king;
}

// Does not go through BigHumanoid, so the humanoid, the flasher and the boss brain are added one
// by one. It has tornado clips in place of the walking ones, and no victim figure is added here.
std::shared_ptr<const hw::GameObject> Turdnado() {
    std::shared_ptr<hw::GameObject> boss = hw::ModelLibrary::get("turdnado")->clone();
    boss->set_name("Turd-nado");
    // Either path may be absent from the model and is then skipped. Every material of every
    // renderer below a found node gets the layered colour shader.
    for (const char* path : {"Tornado/Model", "Tornado/Model2"})
        if (hw::GameObject* model = boss->find(path))
            for (hw::MeshRenderer* r : model->get_components_in_children<hw::MeshRenderer>())
                for (hw::Material& m : r->materials) m.set_shader(hw::shaders::kLayeredColor);
    // Makes sure a child of this name exists without adding a second one when the model already
    // brings it.
    if (!boss->find("punch_detector")) boss->add_child("punch_detector");
    auto* h = boss->add_component<humanoid>();
    h->mob_style = humanoid::mob_style_T::big_boss;
    boss->add_component<RedFlasher>();
    AddClips(*boss, {"tornado_spin", "tornado_idle", "tornado_grab", "tornado_devour"});
    boss->add_component<ai_scr_boss>();
    auto* debris = boss->add_component<TornadoDebrisController>();
    debris->debrisPrefab = hw::ModelLibrary::get("tornado_debris");
    debris->orbitRadius = 2.2f;
    debris->maxHeight = 4.0f;
    auto* roar = boss->add_component<TornadoRoarSfx>();
    roar->boss_turdnado_roar = BossSound("turdnado_roar");
    return boss;
}

// The two kinds of minion differ here only in name, style and scale. The brain is the same
// component for both, set to punch nearby.
std::shared_ptr<const hw::GameObject> Minion(const char* name, humanoid::mob_style_T style,
                                             float scale) {
    std::shared_ptr<hw::GameObject> minion = CharacterCopy();
    minion->set_name(name);
    minion->set_local_scale(glm::vec3(scale));
    minion->get_component<humanoid>()->mob_style = style;
    minion->add_component<ai_scr_minion>()->punch_nearby = true;
    return minion;
}

// The object itself has no model; what falls and the sound of its landing are both handed to the
// emitter.
std::shared_ptr<const hw::GameObject> TurdRain() {
    auto rain = std::make_shared<hw::GameObject>("turd rain");
    auto* emitter = rain->add_component<RainParticleEmitter>();
    emitter->particlePrefab = hw::ModelLibrary::get("falling_turd");
    emitter->collisionClip = BossSound("turdnado_turd_land");
    emitter->startSize = 0.8f;
    return rain;
}

// The boss's speech: a dark rounded box under the title, typed into by the intro.
void BuildSpeechBox(GUIController& gui) {
    // A HUD without this parent simply gets no speech box; the rest of the boss setup goes on.
    if (!gui.boss_intro_text_parent) return;
    hw::RectTransform* box = hw::add_ui_child(*gui.boss_intro_text_parent, "speech box",
                                              {0.5f, 0.5f}, {0, 0}, {1200, 200});
    hw::Image* bg = box->game_object().add_component<hw::Image>();
    bg->sprite = "panel";
    bg->type = hw::Image::Type::Sliced;
    bg->color = {0.35f, 0.05f, 0.08f, 0.9f};
    // The box and its text both ignore raycasts, so they do not catch clicks meant for controls
    // they cover.
    bg->raycast_target = false;
    // The text area is smaller than the box, 1140 by 180 in 1200 by 200, which leaves 30 units at
    // each side and 10 above and below.
    hw::RectTransform* label =
        hw::add_ui_child(box->game_object(), "text_boss_speech", {0.5f, 0.5f}, {0, 0}, {1140, 180});
    hw::Text* t = label->game_object().add_component<hw::Text>();
    t->font_size = 52;
    t->alignment = hw::TextAlignment::Center;
    t->outline_width = 3.0f;
    t->raycast_target = false;
    // Lets a long speech drop below font size 52 to stay inside the box.
    t->shrink_to_fit = true;
}

}  // namespace

// Leaves the report untouched unless both controllers exist and the level has a boss, so a caller
// can use it on any level.
void AddBossReport(nlohmann::json& report) {
    BossControl* boss = BossControl::Instance;
    GameController* gc = GameController::Instance;
    if (!boss || !gc || !boss->HasBoss()) return;
    const LevelStyle style =
        LevelProgression::GetLevelStyle(GameController::level_number, PcDetector::IsPlayingOnPC());
    report["boss"] = boss->boss_data["boss_file_name"];
    report["boss_repeat"] = style.BossRepeatNumber;
    report["devoured"] = gc->PlayerDevoured();
    int thrown = 0, landed = 0;
    // Adds up over all listed minions; one without an ai_scr_minion adds nothing. The list must
    // not hold null entries, as each is used directly.
    for (hw::GameObject* m : boss->boss_minions)
        if (const auto* brain = m->get_component<ai_scr_minion>()) {
            thrown += brain->punches_thrown;
            landed += brain->punches_landed;
        }
    // The keys are left out when there are no minions, which keeps that case apart from minions
    // that never threw a punch and report 0.
    if (!boss->boss_minions.empty()) {
        report["minion_punches"] = thrown;
        report["minion_hits"] = landed;
    }
    if (boss->big_boss_instance_)
        if (const auto* brain = boss->big_boss_instance_->get_component<ai_scr_boss>())
            report["boss_grabs"] = brain->grabs;
}

// Only the BossControl object is created in the scene. The templates are held through its shared
// pointers and stay outside the scene tree.
void BuildBossControl(hw::Scene& scene, GUIController& gui, hw::GameObject& camera) {
    auto* boss = scene.create("BossControl")->add_component<BossControl>();
    boss->karen_prefab = BigHumanoid("Mega Karen");
    boss->fart_king_prefab = FartKing();
    boss->turdnado_prefab = Turdnado();
    // Minions stay near the size of the plain character, 0.95 for the senior and 0.62 for the
    // child, against 2.4 for the humanoid bosses.
    boss->senior_prefab = Minion("senior", humanoid::mob_style_T::minion_senior, 0.95f);
    boss->child_prefab = Minion("child", humanoid::mob_style_T::minion_child, 0.62f);
    boss->turd_rain_prefab = TurdRain();
    BuildSpeechBox(gui);
    // The canvas is optional and tested, while the camera is a reference and must exist.
    if (gui.mainCanvas) AddClips(*gui.mainCanvas, {"boss-gui-anm", "intro-gui-anm-fast"});
    AddClips(camera, {"stomp_cam_shake"});
}
