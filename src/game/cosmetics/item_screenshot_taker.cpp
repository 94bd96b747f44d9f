/*
 * Turns requests for item pictures into rendered bitmaps, one at a time. The two public request
 * methods fill in a record, Enqueue pairs it with a camera and a staging parent, and ProcessQueue
 * runs as a single routine until the queue is empty. For each record CoTakeScreenshot spawns the
 * model, dresses and poses it if it is an emote, lets the camera draw for one frame, reads the
 * pixels back and puts the camera's settings back. Results and failures after queueing leave
 * through TryInvokeCallback. Models can vanish during any wait, so their life tokens are tested
 * again after it.
 */
#include "game/cosmetics/item_screenshot_taker.h"

#include <exception>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/player_prefs.h"
#include "engine/render/camera_component.h"
#include "engine/render/layers.h"
#include "engine/render/render_target.h"
#include "engine/render/target_reader.h"
#include "game/cosmetics/cosmetics_text.h"
#include "game/cosmetics/human_model.h"
#include "game/cosmetics/skin_category.h"
#include "game/cosmetics/skins_control.h"

namespace {

// Falls back to layer 8 when no layer has this name. The cameras' culling mask and the spawned
// copies both take their layer from here, so they agree in either case.
int ScreenshotLayer() {
    return static_cast<int>(hw::layer_index("ItemScreenshot").value_or(8));
}

void SetActive(hw::GameObject* o, bool active) {
    if (o) o->set_active(active);
}

// The copy a spawn request ends with, shared with the routine that waits for it.
struct Staged {
    // Says that the spawn has ended, not that it worked: after a failure it is true while object
    // stays null.
    bool done = false;
    hw::GameObject* object = nullptr;
    // The raw pointer cannot tell whether the copy was destroyed later; this token expires with it
    // and must be tested before object is used after a wait.
    std::weak_ptr<const void> alive;
};

// Without a SkinsControl or a parent the record comes back already done with a null object, so
// waiting on it ends and the caller sees an ordinary failure. Otherwise the callback holds its own
// reference to the record, which stays valid even if the waiting routine is gone by then.
std::shared_ptr<Staged> Spawn(const std::string& address, hw::GameObject* parent, int32_t variant) {
    auto staged = std::make_shared<Staged>();
    SkinsControl* skins = SkinsControl::Instance;
    if (!skins || !parent) {
        staged->done = true;
        return staged;
    }
    skins->CreatePrefab(
        address, parent,
        [staged](hw::GameObject* copy) {
            staged->object = copy;
            if (copy) staged->alive = copy->life();
            staged->done = true;
        },
        variant);
    return staged;
}

hw::WaitAwaiter UntilDone(std::shared_ptr<Staged> staged) {
    return hw::wait_until([staged] { return staged->done; });
}

hw::WaitAwaiter EndOfFrame() {
    return hw::end_of_frame();
}

}  // namespace

// Shows the main camera and hides the placeholders and category cameras. SetActive passes over
// null, so a stage built in code, which sets no placeholders or main camera, can run this too.
void ItemScreenshotTaker::start() {
    for (hw::GameObject* o :
         {example_hair_, example_eyes, example_mouth, example_torso_, example_emote_, example_cart})
        SetActive(o, false);
    SetActive(main_camera, true);
    for (hw::GameObject* o : {cam_hair_, cam_eyes, cam_mouth, cam_torso_, cam_emote_, cam_cart})
        SetActive(o, false);
}

void ItemScreenshotTaker::RequestScreenshot(const std::string& prefabName,
                                            const std::string& prefix, Callback onScreenshotReady,
                                            int32_t variant, hw::GameObject* receiver) {
    ScreenshotRequest r;
    r.prefabName = prefabName;
    r.prefix = prefix;
    r.variant = variant;
    r.callback = std::move(onScreenshotReady);
    if (receiver) {
        // An empty token also counts as expired, so this flag is what separates a request made
        // without a receiver from one whose receiver has died.
        r.has_receiver = true;
        r.receiver = receiver->life();
    }
    Enqueue(std::move(r));
}

void ItemScreenshotTaker::RequestCharacterScreenshot(const CharacterLoadout& outfit,
                                                     Callback onScreenshotReady,
                                                     hw::GameObject* receiver) {
    ScreenshotRequest r;
    r.prefabName = outfit.IntroAnimation;
    // This folder selects the emote stage and makes CoTakeScreenshot dress the figure; the outfit
    // stored below then takes the place of the saved preferences.
    r.prefix = "Emotes";
    r.variant = outfit.IntroVariant;
    r.callback = std::move(onScreenshotReady);
    if (receiver) {
        r.has_receiver = true;
        r.receiver = receiver->life();
    }
    r.outfit = outfit;
    Enqueue(std::move(r));
}

void ItemScreenshotTaker::Enqueue(ScreenshotRequest r) {
    const std::pair<const char*, std::pair<hw::GameObject*, hw::GameObject*>> stages[] = {
        {"Hair", {cam_hair_, hair_parent_}},     {"Eyes", {cam_eyes, eyes_parent}},
        {"Mouths", {cam_mouth, mouth_parent}},   {"Bodies", {cam_torso_, torso_parent_}},
        {"Emotes", {cam_emote_, emote_parent_}}, {"Carts", {cam_cart, cart_parent}}};
    // The comparison is exact, capitals included. An unknown folder leaves both pointers null, and
    // a stage that was never wired up does the same, so one test below covers both. A refused
    // request is not queued and its callback is not called.
    for (const auto& [folder, stage] : stages)
        if (r.prefix == folder) std::tie(r.cam, r.set_parent) = stage;
    if (!r.cam || !r.set_parent) {
        hw::log::warning("[ItemScreenshotTaker] No camera for the folder \"" +
                         hw::log::sanitize(r.prefix) + "\"; the picture of " +
                         hw::log::sanitize(r.prefabName) + " is not made.");
        return;
    }
    // Queued before the routine is started, so the loop finds it. If a routine is already running,
    // its loop reaches the new entry by itself, and a second one would put two models on stage
    // together.
    requestQueue.push_back(std::move(r));
    if (!isProcessingQueue) start_routine(ProcessQueue());
}

hw::Routine ItemScreenshotTaker::ProcessQueue() {
    isProcessingQueue = true;
    while (!requestQueue.empty()) {
        // Moved out and removed before the wait, so queued() counts only the requests not yet
        // begun.
        ScreenshotRequest request = std::move(requestQueue.front());
        requestQueue.pop_front();
        // A tile that went away while waiting (a list left, a scene change) wants no picture:
        // staging and rendering it would only end in a discarded sprite.
        if (request.has_receiver && request.receiver.expired()) continue;
        hw::Routine one = CoTakeScreenshot(std::move(request));
        co_await one;
    }
    isProcessingQueue = false;
}

hw::Routine ItemScreenshotTaker::CoTakeScreenshot(ScreenshotRequest request) {
    const std::string address = SkinModelAddress(request.prefix, request.prefabName);
    std::shared_ptr<Staged> staged = Spawn(address, request.set_parent, request.variant);
    hw::WaitAwaiter spawned = UntilDone(staged);
    co_await spawned;
    // A null object means the spawn failed; an expired token means the copy was destroyed between
    // the spawn callback and this point.
    if (!staged->object || staged->alive.expired()) {
        // A missing item ends its request without a picture; the queue goes on.
        TryInvokeCallback(request, nullptr);
        co_return;
    }
    hw::GameObject* copy = staged->object;
    // The stage cameras draw only this layer, so a copy left on its own layer would be missing
    // from the picture. Parts added later are not covered by this call, and InstantiatePart sets
    // theirs.
    HumanModel::SetLayerRecursively(copy, ScreenshotLayer());

    if (cosmetics_text::ToLowerAscii(request.prefix) == "emotes") {
        // These built-in parts would otherwise show together with the spawned ones. A path that is
        // not found gives null, which SetActive ignores.
        for (const char* placeholder : {"body/body-dylan", "head/hairhatmodel/hair-dylan",
                                        "head/mouth/mouth-dylan", "head/eyes/eyes-dylan"})
            SetActive(copy->find(placeholder), false);
        CharacterLoadout outfit;
        if (request.outfit) {
            outfit = *request.outfit;
        } else {
            // Read when the request is served, not when it was queued, so a change of outfit made
            // in between shows in the picture.
            const hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
            outfit.Eyes = prefs.GetString("eyes");
            outfit.EyesVariant = prefs.GetInt("eyes_variant");
            outfit.Mouth = prefs.GetString("mouth");
            outfit.MouthVariant = prefs.GetInt("mouth_variant");
            outfit.Body = prefs.GetString("body");
            outfit.BodyVariant = prefs.GetInt("body_variant");
            outfit.Hair = prefs.GetString("hair");
            outfit.HairVariant = prefs.GetInt("hair_variant");
        }
        const std::tuple<std::string, int32_t, const char*, const char*> parts[] = {
            {outfit.Eyes, outfit.EyesVariant, "Eyes", "head/eyes"},
            {outfit.Mouth, outfit.MouthVariant, "Mouths", "head/mouth"},
            {outfit.Body, outfit.BodyVariant, "Bodies", "body"},
            {outfit.Hair, outfit.HairVariant, "Hair", "head/hairhatmodel"}};
        for (const auto& [key, variant, folder, parent] : parts) {
            hw::Routine part = InstantiatePart(key, variant, folder, copy->find(parent));
            co_await part;
            // Each part may take a while to arrive, and the figure can be destroyed meanwhile; the
            // next round would then call find on a dead object.
            if (staged->alive.expired()) {
                TryInvokeCallback(request, nullptr);
                co_return;
            }
        }
        PoseEmoteFigure(*copy, request.prefabName);
    }

    auto* camera = request.cam->get_component<hw::CameraComponent>();
    if (!camera) {
        hw::log::error("[ItemScreenshotTaker] The camera of " + request.prefix + " has no camera");
        // The normal clean-up at the end is not reached from here, so the copy has to be destroyed
        // before leaving.
        scene()->destroy(copy);
        TryInvokeCallback(request, nullptr);
        co_return;
    }
    // The camera is shared by all requests of its category, so its active state, clear mode and
    // background are remembered here and put back after the read.
    const bool was_active = request.cam->active_self();
    request.cam->set_active(true);
    auto target = std::make_shared<hw::RenderTarget>(kPictureSize, kPictureSize);
    camera->target = target;
    const hw::ClearMode clear = camera->settings.clear;
    const glm::vec4 background = camera->settings.clear_color;
    camera->settings.clear = hw::ClearMode::Color;
    // Zero alpha is what makes the background transparent wherever the model does not cover it.
    camera->settings.clear_color = glm::vec4(0.0f);

    hw::WaitAwaiter rendered = EndOfFrame();
    // The camera draws as part of the frame, so the target holds the picture only after this wait;
    // reading it earlier would miss the model.
    co_await rendered;
    hw::Bitmap image = hw::read_target(*target);

    camera->target = nullptr;
    camera->settings.clear = clear;
    camera->settings.clear_color = background;
    request.cam->set_active(was_active);
    // The copy may have been destroyed during the frame; the picture is already read by then and
    // is still delivered.
    if (!staged->alive.expired()) scene()->destroy(copy);
    TryInvokeCallback(request, std::make_unique<ItemPicture>(std::move(image)));
}

// The strings are taken by value because the routine outlives the call expression: the folder
// arrives as a temporary, and a reference to it would dangle after the first wait. A part that
// fails to spawn is left off and the picture is made without it.
hw::Routine ItemScreenshotTaker::InstantiatePart(std::string key, int32_t variant,
                                                 std::string partPrefix,
                                                 hw::GameObject* partParent) {
    // Nothing worn there: nothing to wait for.
    if (key.empty() || !partParent) co_return;
    std::shared_ptr<Staged> staged = Spawn(SkinModelAddress(partPrefix, key), partParent, variant);
    hw::WaitAwaiter spawned = UntilDone(staged);
    co_await spawned;
    if (staged->object && !staged->alive.expired())
        HumanModel::SetLayerRecursively(staged->object, ScreenshotLayer());
}

void ItemScreenshotTaker::PoseEmoteFigure(hw::GameObject& figure, const std::string& key) {
    auto* anim = figure.get_component<hw::Animation>();
    if (!anim) return;
    // The default clip is preferred; if it is unnamed or absent, the first listed name that yields
    // a clip is used.
    std::string clip = anim->default_clip();
    if (clip.empty() || !anim->has_clip(clip)) {
        clip.clear();
        for (const std::string& name : anim->clip_names())
            if (anim->clip(name)) {
                clip = name;
                break;
            }
    }
    // Half the length picks the middle pose: a clip of 3 seconds is sampled at 1.5. A failure is
    // only logged, and the figure is then pictured in the pose it has.
    if (clip.empty() || !anim->sample(clip, anim->clip_length(clip) * 0.5)) {
        hw::log::warning("[ItemScreenshotTaker] Sampling animation failed on " +
                         hw::log::sanitize(key) + ": it has no clip");
    }
    anim->stop();
    // Keeps playback from moving the figure away from the sampled pose before the frame is drawn.
    anim->set_enabled(false);
}

// Owns the picture on entry, so each early return frees it and withdraws its sprite.
void ItemScreenshotTaker::TryInvokeCallback(const ScreenshotRequest& request,
                                            ItemPicturePtr picture) {
    if (!request.callback) return;
    if (request.has_receiver && request.receiver.expired()) {
        if (picture)
            hw::log::info("[ItemScreenshotTaker] Callback target destroyed – discarding sprite.");
        return;
    }
    // An exception escaping from here would end ProcessQueue before it clears isProcessingQueue,
    // and later requests would then be queued without a routine to serve them.
    try {
        request.callback(std::move(picture));
    } catch (const std::exception& e) {
        hw::log::error(std::string("[ItemScreenshotTaker] Screenshot callback threw: ") + e.what());
    }
}

ItemScreenshotTaker* BuildItemScreenshotStage(hw::GameObject& root) {
    hw::Scene* scene = root.scene();
    if (!scene) return nullptr;
    hw::GameObject* stage = scene->create("Item Screenshot Stage", &root);
    // Far below the world, where no other camera looks.
    stage->set_position({0.0f, -400.0f, 0.0f});
    auto* taker = stage->add_component<ItemScreenshotTaker>();
    struct Framing {
        const char* name;
        glm::vec3 eye;     // camera, from the staging parent
        glm::vec3 target;  // where it looks, from the staging parent
        float fov;
    };
    const Framing framings[] = {
        {"hair", {0.0f, 0.6f, 1.45f}, {0.0f, 0.0f, 0.0f}, 36.0f},
        {"eyes", {0.0f, 0.05f, 1.15f}, {0.0f, 0.0f, 0.05f}, 30.0f},
        {"mouth", {0.0f, 0.0f, 0.8f}, {0.0f, -0.05f, 0.05f}, 32.0f},
        {"torso", {0.0f, 0.35f, 2.9f}, {0.0f, 0.0f, 0.0f}, 34.0f},
        {"emote", {0.0f, 1.25f, 3.6f}, {0.0f, 0.95f, 0.0f}, 34.0f},
        {"cart", {1.35f, 1.55f, 1.9f}, {0.0f, 0.5f, -0.02f}, 36.0f},
    };
    // Both arrays share the index of framings, and the assignments after the loop rely on that
    // order: hair, eyes, mouth, torso, emote, cart. Reordering the table means reordering them as
    // well.
    hw::GameObject* parents[6];
    hw::GameObject* cameras[6];
    for (int i = 0; i < 6; i++) {
        const Framing& f = framings[i];
        hw::GameObject* parent = scene->create(std::string(f.name) + " parent", stage);
        // The parents stand 20 units apart along x, from hair at 0 to cart at 100.
        parent->set_local_position({static_cast<float>(i) * 20.0f, 0.0f, 0.0f});
        hw::GameObject* cam = scene->create(std::string("cam ") + f.name, stage);
        // Parent and camera are both children of the stage, so the offset is added in stage
        // coordinates: the eyes camera lands at (20, 0.05, 1.15).
        cam->set_local_position(parent->local_position() + f.eye);
        cam->look_at(parent->position() + f.target);
        auto* c = cam->add_component<hw::CameraComponent>();
        c->settings.fov_y_degrees = f.fov;
        c->settings.near_plane = 0.05f;
        c->settings.far_plane = 30.0f;
        c->settings.culling_mask = hw::layer_bit(static_cast<uint32_t>(ScreenshotLayer()));
        c->depth = -10;
        parents[i] = parent;
        cameras[i] = cam;
    }
    taker->hair_parent_ = parents[0];
    taker->eyes_parent = parents[1];
    taker->mouth_parent = parents[2];
    taker->torso_parent_ = parents[3];
    taker->emote_parent_ = parents[4];
    taker->cart_parent = parents[5];
    taker->cam_hair_ = cameras[0];
    taker->cam_eyes = cameras[1];
    taker->cam_mouth = cameras[2];
    taker->cam_torso_ = cameras[3];
    taker->cam_emote_ = cameras[4];
    taker->cam_cart = cameras[5];
    // An idle camera would draw every frame for nothing; CoTakeScreenshot switches one on just for
    // its picture.
    for (hw::GameObject* cam : cameras) cam->set_active(false);
    return taker;
}
