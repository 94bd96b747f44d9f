// The boss intro and the camera shakes of BossControl.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/random.h"
#include "engine/render/camera_component.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text/text_case.h"
#include "engine/ui/utf8_edit.h"
#include "game/actors/humanoid.h"
#include "game/boss/boss_control.h"
#include "game/boss/fart_emitter.h"
#include "game/boss/rain_particle_emitter.h"
#include "game/frontend/audio_control.h"
#include "game/frontend/translation_control.h"
#include "game/level/anm_commands_2.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"
#include "game/level/level_progression.h"
#include "game/level/level_random.h"
#include "game/level/pc_detector.h"
#include "game/mapgen/map_control.h"

namespace {

// Does nothing when there is no audio controller, so the intro still runs without sound. The name
// is a bare file stem: the folder and ".mp3" are added here.
void PlayBossSound(std::string_view name) {
    if (AudioControl* audio = AudioControl::Instance)
        audio->PlayAddressableAudioClip("Assets/sfx/boss/" + std::string(name) + ".mp3", 1, 1);
}

// Stops whatever is playing first, so a repeated call, such as the three shakes of the intro,
// begins again from a stopped animation. A null object or one without an Animation is skipped.
void PlayClip(hw::GameObject* object, std::string_view clip, hw::WrapMode wrap) {
    if (!object) return;
    if (auto* anim = object->get_component<hw::Animation>()) {
        anim->stop();
        anim->set_wrap_mode(clip, wrap);
        anim->play(clip);
    }
}

// The intro keeps its lists across several waits, so an object may have been destroyed between
// hiding and showing; such objects are passed over.
void SetActiveAll(const std::vector<hw::GameObject*>& objects, bool active) {
    for (hw::GameObject* o : objects)
        if (!o->destroyed()) o->set_active(active);
}

hw::RectTransform* RectOf(hw::Component* c) {
    return c ? c->game_object().get_component<hw::RectTransform>() : nullptr;
}

hw::GameObject* MainCamera() {
    GameController* gc = GameController::Instance;
    return gc ? gc->main_camera_child : nullptr;
}

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// The key is built by LanguageKey, so "Intro Text" with lang "french" looks up "Intro Text
// french". A missing entry gives an empty string, not the text of the plain key.
std::string BossControl::LocalisedValue(std::string_view key) const {
    const std::string lang = hw::PlayerPrefs::Instance().GetString("lang");
    return BossDefinition::Get(boss_data, BossDefinition::LanguageKey(key, lang)).value_or("");
}

// For a boss at the origin facing +z, the path runs from (0, 1.33, 3) to (0, 1.33, 5) while
// looking at (0, 2.5, 0): the camera backs away and looks up. Any other value, or "Focus Big Boss"
// without a boss, leaves all three points at zero.
BossControl::CameraPath BossControl::IntroCameraPath(std::string_view intro_cam,
                                                     const hw::GameObject* big_boss) {
    CameraPath path;
    if (intro_cam == "Focus Big Boss" && big_boss) {
        const glm::vec3 p = big_boss->position();
        const glm::vec3 f = big_boss->forward();
        const glm::vec3 up(0.0f, 1.0f, 0.0f);
        path.start = p + 3.0f * f + 1.33f * up;
        path.end = p + 5.0f * f + 1.33f * up;
        path.look = p + 2.5f * up;
    } else if (intro_cam == "Focus Whole Map") {
        path.start = {20.0f, 2.5f, 15.0f};
        path.end = {23.0f, 4.0f, 15.0f};
        path.look = {15.0f, 1.0f, 15.0f};
    }
    return path;
}

void BossControl::ShowBossIntro() {
    start_routine(BossIntroAnimation());
}

// Runs as one coroutine from the cashier shot to the hand-over to the players. The controllers are
// fetched once and held across every wait, so they must outlive the intro. Missing definition keys
// read as empty strings, which match none of the compared values and so skip those effects.
hw::Routine BossControl::BossIntroAnimation() {
    GameController* gc = GameController::Instance;
    GUIController* gui = GUIController::Instance;
    hw::GameObject* carrier = gc ? gc->main_camera_parent : nullptr;
    auto get = [this](std::string_view key) {
        return BossDefinition::Get(boss_data, key).value_or("");
    };
    const std::string rumble = get("Intro Rumble");
    const std::string style = get("Boss Style");
    const std::string name = get("boss_file_name");

    if (auto sfx = BossDefinition::Get(boss_data, "Environment Intro Sfx")) PlayBossSound(*sfx);
    // Two routines work together through rumble_amount: one raises it over time, the other moves
    // the camera by it. The number given to StartRumble is the frames per jolt, so 2 shakes faster
    // than 3.
    if (rumble == "Intense Rumble") {
        StartIntroIncreaseRumble(1.5f, 3, 0, 0.08f);
        StartRumble(2);
    } else if (rumble == "Mild Rumble") {
        StartIntroIncreaseRumble(0, 3, 0, 0.06f);
        StartRumble(3);
    }

    hw::GameObject* cashier = PickRandomCashier();
    std::vector<hw::GameObject*> hidden_for_cashier;
    if (cashier) {
        PlayClip(cashier, "grocery-person-hide", hw::WrapMode::Once);
        // The carrier must be placed before the search for blockers, because its new position is
        // the far end of the tested line. It stands 3 units in front of the cashier, and the
        // blockers stay hidden until this shot ends.
        if (carrier) {
            carrier->set_position(cashier->position() + glm::vec3(0, 1.5f, 0) +
                                  3.0f * cashier->forward());
            carrier->look_at(cashier->position() + glm::vec3(0, 0.5f, 0));
            hidden_for_cashier = GetObjectsToDisable(cashier->position(), carrier->position());
            SetActiveAll(hidden_for_cashier, false);
        }
    }

    RainParticleEmitter* rain = nullptr;
    if (get("Environmental Particles") == "turd_rain" && turd_rain_prefab) {
        hw::GameObject* emitter_object = scene()->instantiate(*turd_rain_prefab);
        rain = emitter_object->get_component<RainParticleEmitter>();
        // The tint goes on a clone, so the emitter's original particle prefab keeps its own
        // colours. The clone has to replace it before BeginEmitting. If no tornado material is
        // found, the clone is used with its colours unchanged.
        if (rain && rain->particlePrefab) {
            std::shared_ptr<hw::GameObject> tinted = rain->particlePrefab->clone();
            tinted->set_name("colorized_turd_prefab");
            tinted->set_position({100.0f, 0.0f, 100.0f});
            const hw::GameObject* tornado =
                big_boss_instance_ ? big_boss_instance_->find("Tornado/Model") : nullptr;
            const auto* source = tornado ? tornado->get_component<hw::MeshRenderer>() : nullptr;
            if (source && !source->materials.empty())
                if (hw::GameObject* model = tinted->find("Model"))
                    for (hw::MeshRenderer* r :
                         model->get_components_in_children<hw::MeshRenderer>())
                        for (hw::Material& m : r->materials)
                            m.set_color("_Col1", source->materials[0].get_color("_Layer0Color"));
            rain->particlePrefab = tinted;
            emitter_object->set_position({15.0f, 10.0f, 15.0f});
            rain->BeginEmitting(5, 0.02f);
        }
    }

    // The cashier shot lasts 0.9 + 3 * 1.5 = 5.4 seconds for every boss. ShakeCam returns at once
    // unless the rumble is "Stomp", so for the others this loop is only a wait.
    co_await hw::wait_seconds(0.9);
    for (int i = 0; i < 3; i++) {
        ShakeCam();
        co_await hw::wait_seconds(1.5);
    }

    if (cashier) {
        PlayClip(cashier, "grocery-person", hw::WrapMode::Loop);
    }
    // When no cashier was picked the list is empty and this does nothing.
    SetActiveAll(hidden_for_cashier, true);

    if (style == "Big Boss" && big_boss_instance_) big_boss_instance_->set_active(true);
    if (style == "Many Minions") SetActiveAll(boss_minions, true);

    if (AudioControl* audio = AudioControl::Instance)
        audio->PlayClipOneShot(audio->boss_generic_intro, 1, 1);
    if (gui) PlayClip(gui->mainCanvas, "boss-gui-anm", hw::WrapMode::Once);

    const LevelStyle level_style =
        LevelProgression::GetLevelStyle(GameController::level_number, PcDetector::IsPlayingOnPC());
    // A repeat number above 1 is appended: "Mega Karen" with repeat number 2 is shown as "MEGA
    // KAREN 2", while a first meeting has no number.
    std::string title = hw::to_upper_utf8(LocalisedValue("Full Name"));
    if (level_style.BossRepeatNumber > 1)
        title += " " + std::to_string(level_style.BossRepeatNumber);
    if (gui) {
        GUIController::SetText(gui->intro_time_text, title);
        GUIController::SetText(gui->time_til_open_text,
                               TranslationControl::TranslateMainGame("CHALLENGE LEVEL"));
        // Wide enough for the whole title on one line while it is measured.
        if (hw::RectTransform* label = RectOf(gui->intro_time_text)) label->set_width(1600);
    }
    // The width is read only after the end of the frame, once the new title and the 1600 wide
    // label have been set. A title measuring 500 then gets a label of 520 and a background of 560.
    co_await hw::end_of_frame();
    if (gui && gui->intro_time_text) {
        const float w = gui->intro_time_text->rendered_width();
        if (hw::RectTransform* bg = RectOf(gui->intro_time_text_bg)) bg->set_width(w + 60);
        if (hw::RectTransform* label = RectOf(gui->intro_time_text)) label->set_width(w + 20);
    }

    const CameraPath path = IntroCameraPath(get("Intro Cam"), big_boss_instance_);
    std::vector<hw::GameObject*> hidden_for_pan;
    // The path's start and end lie on one line in front of the boss, 3 and 5 units away, so
    // testing from the boss to the end also covers what would block the start.
    if (get("Intro Cam") == "Focus Big Boss" && big_boss_instance_) {
        hidden_for_pan = GetObjectsToDisable(big_boss_instance_->position(), path.end);
        SetActiveAll(hidden_for_pan, false);
    }
    if (carrier) carrier->set_position(path.start);
    // The move is linear over 5 seconds; at 2.5 seconds the carrier is halfway. The position is
    // set before the time is added, so the last pass can stop short, and the exact end is set
    // after the loop.
    for (double elapsed = 0; elapsed < 5.0;) {
        const float t = std::clamp(static_cast<float>(elapsed / 5.0), 0.0f, 1.0f);
        if (carrier) {
            carrier->set_position(path.start + (path.end - path.start) * t);
            carrier->look_at(path.look);
        }
        elapsed += hw::Time::delta_time();
        co_await hw::next_frame();
    }
    if (carrier) {
        carrier->set_position(path.end);
        carrier->look_at(path.look);
    }
    // Silences the particles' collision sound before the speech begins; emission is not stopped
    // here.
    if (rain) rain->SetPlayCollisionSound(false);

    hw::Text* speech = nullptr;
    if (gui && gui->boss_intro_text_parent) {
        GUIController::SetActive(gui->boss_intro_text_parent, true);
        if (hw::GameObject* o = gui->boss_intro_text_parent->find_descendant("text_boss_speech"))
            speech = o->get_component<hw::Text>();
        GUIController::SetText(speech, "");
    }
    PlayBossSound(get("Intro Sfx"));
    if (name == "Mega Karen") ChangeBossMouthToScreamingGraphic();
    FartEmitter* farts =
        big_boss_instance_ ? big_boss_instance_->get_component<FartEmitter>() : nullptr;
    if (name == "Fart King" && farts) farts->EmitObjects();

    // The speech types in as many frames as the boss's own line takes at three characters a
    // frame, whatever the language shows: the store opens at the same moment in every language.
    const std::string message = LocalisedValue("Intro Text");
    const int total = hw::utf8_edit::length(message);
    const int paced = hw::utf8_edit::length(get("Intro Text"));
    if (speech) speech->size_for = message;
    // With a paced length of 40 and a shown message of 50 characters, the first frame shows 50 * 3
    // / 40 = 3 characters and the fourteenth reaches 40 and shows all 50. Lengths and prefixes are
    // counted by the UTF-8 helpers, not in bytes.
    for (int typed = 0; typed < paced;) {
        typed = std::min(typed + 3, paced);
        GUIController::SetText(speech,
                               std::string(hw::utf8_edit::prefix(message, total * typed / paced)));
        co_await hw::next_frame();
    }
    // Without a plain "Intro Text" the loop never runs, which also avoids dividing by zero, and
    // the whole message appears at once.
    if (paced == 0) GUIController::SetText(speech, message);

    co_await hw::wait_seconds(2.0);
    if (AudioControl* audio = AudioControl::Instance) audio->PlayLoadedMusic();
    co_await hw::wait_seconds(2.0);

    // The ramp has to stop before the distance routine starts, since both write rumble_amount
    // every frame. After a mild rumble the amount stays at zero and the camera settles back.
    if (rumble == "Intense Rumble") {
        StopIntroRumble();
        StartRumbleNearBoss();
    } else if (rumble == "Mild Rumble") {
        StopIntroRumble();
    }
    SetActiveAll(hidden_for_pan, true);
    if (gui) {
        GUIController::SetActive(gui->boss_intro_text_parent, false);
        GUIController::SetText(gui->intro_time_text, GameController::Get6amStr(false));
        if (hw::RectTransform* label = RectOf(gui->intro_time_text)) label->set_width(242);
        if (hw::RectTransform* bg = RectOf(gui->intro_time_text_bg)) bg->set_width(242);
        PlayClip(gui->mainCanvas, "intro-gui-anm-fast", hw::WrapMode::Once);
    }
    if (gc) gc->FlashIntroTime();
    if (anm_commands_2* pan = anm_commands_2::Instance) pan->PanOverPlayers();
    // The two waits below add up to 3 seconds from this call: the camera goes over the players at
    // 1.5, and the Fart King starts emitting by himself at 3.
    if (gc) gc->CountDownTilTimeOpen(3000);
    co_await hw::wait_seconds(1.5);
    if (gc) gc->CamOverPlayers();
    co_await hw::wait_seconds(1.5);
    if (name == "Fart King" && farts) farts->StartEmittingAutomatically();
}

void BossControl::ShakeCam() {
    if (BossDefinition::Get(boss_data, "Intro Rumble").value_or("") != "Stomp") return;
    PlayClip(MainCamera(), "stomp_cam_shake", hw::WrapMode::Once);
    if (AudioControl* audio = AudioControl::Instance)
        audio->PlayAddressableAudioClip("Assets/sfx/boss/boss_giant_stomp.mp3", 1,
                                        hw::Random::Range(0.8f, 1.2f));
}

// Only the latest handle is kept, so StopIntroRumble must come before a second start or the
// earlier ramp can no longer be stopped through it.
void BossControl::StartIntroIncreaseRumble(float delay, float length, float minIntensity,
                                           float maxIntensity) {
    _introRumbleRoutine =
        start_routine(IntroRumbleRoutine(delay, length, minIntensity, maxIntensity));
}

// Zeroing the amount is what calms the camera: RumbleRoutine keeps running and then aims at the
// local origin. Calling this with no ramp started is harmless.
void BossControl::StopIntroRumble() {
    if (_introRumbleRoutine) stop_routine(_introRumbleRoutine);
    _introRumbleRoutine = {};
    rumble_amount = 0;
}

void BossControl::StartRumble(int framesPerStep) {
    start_routine(RumbleRoutine(framesPerStep));
}

void BossControl::StartRumbleNearBoss() {
    start_routine(RumbleNearBoss());
}

// Never ends by itself: after the ramp it holds maxIntensity until stopped. With a length of 3 and
// a range of 0 to 0.08, the amount is 0.04 at 1.5 seconds after the delay. The length is a divisor
// and must be above zero.
hw::Routine BossControl::IntroRumbleRoutine(float delay, float length, float minIntensity,
                                            float maxIntensity) {
    if (delay > 0) co_await hw::wait_seconds(delay);
    for (double elapsed = 0;;) {
        rumble_amount =
            minIntensity + (maxIntensity - minIntensity) *
                               std::clamp(static_cast<float>(elapsed) / length, 0.0f, 1.0f);
        elapsed += hw::Time::delta_time();
        co_await hw::next_frame();
    }
}

// Every framesPerStep frames a new target is drawn around the local origin, not around the current
// position, so the camera cannot drift away. With 2 frames per step, t is 0 and then 0.5, so each
// step covers half the way. framesPerStep must be above zero because of the modulo.
hw::Routine BossControl::RumbleRoutine(int framesPerStep) {
    glm::vec3 from(0.0f), target(0.0f);
    for (int counter = 0;;) {
        hw::GameObject* cam = MainCamera();
        if (cam) {
            if (counter == 0) {
                from = cam->local_position();
                glm::vec2 u;
                // Draws points in a square and rejects those outside the unit circle, so no
                // direction is favoured and the offset never exceeds rumble_amount.
                do {
                    u = {hw::Random::Range(-1.0f, 1.0f), hw::Random::Range(-1.0f, 1.0f)};
                } while (glm::dot(u, u) > 1.0f);
                target = {u.x * rumble_amount, u.y * rumble_amount, 0.0f};
            }
            const float t = std::clamp(
                static_cast<float>(counter) / static_cast<float>(framesPerStep), 0.0f, 1.0f);
            cam->set_local_position(from + (target - from) * t);
        }
        counter = (counter + 1) % framesPerStep;
        co_await hw::next_frame();
    }
}

hw::Routine BossControl::RumbleNearBoss() {
    for (;;) {
        GameController* gc = GameController::Instance;
        if (gc && gc->player_humanoid && big_boss_instance_) {
            const float d = glm::distance(gc->player_humanoid->game_object().position(),
                                          big_boss_instance_->position());
            // Full strength 0.07 up to 2 units from the boss, 0.035 at 3.5 units, and nothing from
            // 5 units on. If the player or boss is missing, the last amount stays.
            rumble_amount = 0.07f * (1.0f - std::clamp((d - 2.0f) / 3.0f, 0.0f, 1.0f));
        }
        co_await hw::next_frame();
    }
}

// Builds its own generator from the level number, so the choice takes no draws from a generator
// used elsewhere. Returns null without a map or cashiers.
hw::GameObject* BossControl::PickRandomCashier() const {
    mapControl* map = mapControl::Instance;
    if (!map || map->cashier_objects.empty()) return nullptr;
    LevelRandom rand(GameController::level_number);
    return map->cashier_objects[static_cast<size_t>(
        rand.Next(0, static_cast<int32_t>(map->cashier_objects.size())))];
}

// Looks only at scene roots and at their positions, not their sizes. Objects already inactive are
// left out, so showing the list again later cannot switch on something that was off before.
std::vector<hw::GameObject*> BossControl::GetObjectsToDisable(glm::vec3 cam_start,
                                                              glm::vec3 cam_end) const {
    std::vector<hw::GameObject*> out;
    for (const auto& root : scene()->roots()) {
        hw::GameObject* o = root.get();
        if (!o->active_self() || o->destroyed()) continue;
        const std::string name = Lower(o->name());
        if (name.find("frozen") == std::string::npos && name.find("wall") == std::string::npos &&
            name.find("low display") == std::string::npos &&
            name.find("shelf") == std::string::npos)
            continue;
        if (DistanceToLineSegment(cam_start, cam_end, o->position()) <= 1.5f) out.push_back(o);
    }
    return out;
}

// Heights are dropped, so this is a distance on the floor plan. From (0,0,0) to (4,0,0), the point
// (2,5,1) projects to 2 along the segment and is 1 away. Points beyond either end are measured to
// that end.
float BossControl::DistanceToLineSegment(glm::vec3 a, glm::vec3 b, glm::vec3 p) {
    a.y = b.y = p.y = 0;
    const float len = glm::length(b - a);
    // Only a length of exactly zero is below the smallest positive float; this keeps the division
    // below from being by zero.
    if (len < std::numeric_limits<float>::denorm_min()) return glm::length(p - a);
    const glm::vec3 d = (b - a) / len;
    const float s = glm::dot(p - a, d);
    if (s <= 0) return glm::length(p - a);
    if (s >= len) return glm::length(p - b);
    return glm::length(p - (a + d * s));
}

// Works by scaling the mouth model to 0.6 on all axes, and does nothing if the boss has no node at
// this path.
void BossControl::ChangeBossMouthToScreamingGraphic() {
    if (!big_boss_instance_) return;
    if (hw::GameObject* mouth = big_boss_instance_->find("human/head/mouth/Model"))
        mouth->set_local_scale(glm::vec3(0.6f));
}
