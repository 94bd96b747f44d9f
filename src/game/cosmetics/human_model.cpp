/*
 * Builds a character from six separately spawned parts and moves its attach points with the emote
 * rig. RedrawModel drops the old parts, raises _redrawVersion and asks SkinsControl for the new
 * ones. Answers come back through OnPartCreated, which keeps a part only while its version is
 * current, and FinishPart runs the caller's callback after the sixth. The attach points must have
 * been found by awake before a redraw. Each frame update samples the emote clip and copies its
 * pose.
 */
#include "game/cosmetics/human_model.h"

#include <cmath>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/player_prefs.h"
#include "engine/render/layers.h"
#include "engine/render/mesh_renderer.h"
#include "game/cosmetics/character_loadout.h"
#include "game/cosmetics/skins_control.h"

namespace {

// Indexed by Part, so the order must match the enum: index 2 is "Mouths" for kMouth.
constexpr const char* kFolders[] = {"Hair", "Eyes", "Mouths", "Bodies", "Emotes", "Carts"};

}  // namespace

// Copies only the paths and the animatable flag. The attach points, parts and last request keep
// their defaults, so the copy finds its own objects in awake and does not take its first redraw
// for a repeat. A shared life_ would also keep the token alive after one of the two models is
// gone.
HumanModel::HumanModel(const HumanModel& other)
    : ComponentOf<HumanModel>(other),
      hair_path(other.hair_path),
      eyes_path(other.eyes_path),
      mouth_path(other.mouth_path),
      body_path(other.body_path),
      emote_path(other.emote_path),
      head_path(other.head_path),
      hand_1_path(other.hand_1_path),
      hand_2_path(other.hand_2_path),
      cart_path(other.cart_path),
      animatable(other.animatable) {}

void HumanModel::awake() {
    hw::GameObject& o = game_object();
    // An empty path gives null instead of a search; CopyPose and the cart branch of RedrawModel
    // accept null.
    const auto find = [&](const std::string& path) {
        return path.empty() ? nullptr : o.find(path);
    };
    hair_parent = find(hair_path);
    eyes_parent = find(eyes_path);
    mouth_parent = find(mouth_path);
    body_parent = find(body_path);
    emote_parent = find(emote_path);
    head_parent = find(head_path);
    hand_1_parent = find(hand_1_path);
    hand_2_parent = find(hand_2_path);
    cart_parent = find(cart_path);
}

void HumanModel::on_destroy() {
    // Drops the only strong reference, so the weak copies held by pending part callbacks expire
    // now.
    life_.reset();
}

void HumanModel::RedrawModel(const std::string& eyes, const std::string& mouth,
                             const std::string& body, const std::string& hair,
                             const std::string& emote, const std::string& cart, int eyes_variant,
                             int mouth_variant, int body_variant, int hair_variant,
                             int emote_variant, int cart_variant, const std::string& layer,
                             std::shared_ptr<const CustomColorScheme> customColorScheme,
                             std::function<void()> on_redraw_complete) {
    SkinsControl* skins = SkinsControl::Instance;
    if (!skins) return;
    // The layer, colour scheme and callback are not compared, so a call that differs only in those
    // stops here. A new model starts with empty keys and zero variants, so a request for exactly
    // that stops too.
    if (eyes == _lastEyes && mouth == _lastMouth && body == _lastBody && hair == _lastHair &&
        emote == _lastEmote && cart == _lastCart && eyes_variant == _lastEyesVariant &&
        mouth_variant == _lastMouthVariant && body_variant == _lastBodyVariant &&
        hair_variant == _lastHairVariant && emote_variant == _lastEmoteVariant &&
        cart_variant == _lastCartVariant)
        return;
    _lastEyes = eyes;
    _lastMouth = mouth;
    _lastBody = body;
    _lastHair = hair;
    _lastEmote = emote;
    _lastCart = cart;
    _lastEyesVariant = eyes_variant;
    _lastMouthVariant = mouth_variant;
    _lastBodyVariant = body_variant;
    _lastHairVariant = hair_variant;
    _lastEmoteVariant = emote_variant;
    _lastCartVariant = cart_variant;
    // Raised before any part is requested, so answers to older calls no longer match: a part of
    // version 1 arriving when the count is 2 is destroyed.
    const int version = ++_redrawVersion;
    for (int p = 0; p < kPartCount; p++) RemoveInstance(static_cast<Part>(p));

    // Shared by the six part callbacks of this call, which may finish after it returns; it holds
    // its own copies of the layer and mouth key.
    auto completion = std::make_shared<Completion>();
    completion->version = version;
    completion->layer = layer;
    completion->mouth = mouth;
    completion->done = std::move(on_redraw_complete);

    // This list and parents below follow the order of Part, as kFolders does; the loop uses one
    // index for all three.
    const std::array<std::pair<const std::string*, int>, kPartCount> requests{
        {{&hair, hair_variant},
         {&eyes, eyes_variant},
         {&mouth, mouth_variant},
         {&body, body_variant},
         {&emote, emote_variant},
         {&cart, cart_variant}}};
    const std::array<hw::GameObject*, kPartCount> parents{hair_parent, eyes_parent,  mouth_parent,
                                                          body_parent, emote_parent, cart_parent};
    std::weak_ptr<const void> alive = life_;
    for (int p = 0; p < kPartCount; p++) {
        const Part part = static_cast<Part>(p);
        // An empty cart key is a figure without a cart (the character select's preview).
        if (part == kCart && (!cart_parent || cart.empty())) {
            if (cart.empty()) RemoveInstance(kCart);
            // A skipped cart still counts as finished, or the callback would wait for a sixth part
            // that never comes.
            FinishPart(kCart, completion);
            continue;
        }
        // For the cart key "cart-ol reliable" this gives "Assets/Skins/Prefabs/Carts/cart-ol
        // reliable.prefab".
        const std::string address = "Assets/Skins/Prefabs/" + std::string(kFolders[p]) + "/" +
                                    *requests[p].first + ".prefab";
        skins->CreatePrefab(
            address, parents[p],
            [this, alive, part, completion](hw::GameObject* obj) {
                // Tested before any member is touched, since the captured this may already be
                // dangling.
                if (alive.expired()) {
                    // The model went first; its part must not stay behind.
                    if (obj && obj->scene()) obj->scene()->destroy(obj);
                    return;
                }
                OnPartCreated(part, obj, completion);
            },
            requests[p].second, customColorScheme);
    }
}

void HumanModel::OnPartCreated(Part part, hw::GameObject* p, const std::shared_ptr<Completion>& c) {
    if (c->version == _redrawVersion) {
        parts_[part] = p;
        if (part == kMouth) instantiated_mouth = p;
        if (part == kCart) instantiated_cart = p;
        if (!c->layer.empty() && p) {
            if (std::optional<uint32_t> layer = hw::layer_index(c->layer))
                SetLayerRecursively(p, static_cast<int>(*layer));
        }
        // Set on each redraw, so changing from "mouth-mewing" to another mouth shows the shared
        // head again.
        if (part == kMouth && head_parent) {
            // That mouth brings a head of its own.
            if (auto* head = head_parent->get_component<hw::MeshRenderer>())
                head->set_enabled(c->mouth != "mouth-mewing");
        }
        if (part == kEmote) {
            // The emote is a rig: its motion poses the attach points; it is never drawn.
            if (p) p->set_active(false);
            // Clearing these makes update look up the new rig's animation and start its default
            // clip from time 0.
            emoteAnimation = nullptr;
            emoteClip.clear();
            emoteTime = 0;
        }
    } else {
        if (p && p->scene()) p->scene()->destroy(p);
        if (part == kCart)
            hw::log::info("localVersion != _redrawVersion (" + std::to_string(c->version) +
                          " != " + std::to_string(_redrawVersion) + ")");
    }
    // Reached for kept, discarded and null parts alike, so a redraw that was replaced still runs
    // its callback once its six parts are in.
    FinishPart(part, c);
}

void HumanModel::FinishPart(Part part, const std::shared_ptr<Completion>& c) {
    c->complete[part] = true;
    for (bool done : c->complete)
        if (!done) return;
    if (c->done) {
        // Moved out before the call, so the callback cannot run twice for one redraw, even if it
        // starts another.
        std::function<void()> done = std::move(c->done);
        c->done = nullptr;
        done();
    }
}

void HumanModel::RemoveInstance(Part part) {
    // A reference to the slot, so the null below clears parts_ itself. The public mouth and cart
    // pointers and emoteAnimation point into the same objects and must be cleared with it.
    hw::GameObject*& p = parts_[part];
    if (p && !p->destroyed() && p->scene()) p->scene()->destroy(p);
    p = nullptr;
    if (part == kMouth) instantiated_mouth = nullptr;
    if (part == kCart) instantiated_cart = nullptr;
    if (part == kEmote) emoteAnimation = nullptr;
}

void HumanModel::update() {
    hw::GameObject* emote = parts_[kEmote];
    if (!emote || !animatable) return;
    // Looked up on the first frame after a new emote arrives, then kept until the emote is
    // replaced or removed.
    if (!emoteAnimation) {
        emoteAnimation = emote->get_component<hw::Animation>();
        if (!emoteAnimation) return;
        emoteClip = emoteAnimation->default_clip();
    }
    // Without a usable clip the attach points stay in their last pose.
    if (emoteClip.empty() || !emoteAnimation->has_clip(emoteClip)) return;
    emoteTime += static_cast<float>(hw::Time::delta_time());
    const float length = emoteAnimation->clip_length(emoteClip);
    // Wraps the time to loop the clip: 2.5 s into a 2 s clip becomes 0.5 s. A zero length is
    // skipped because fmod by zero gives NaN.
    if (length > 0) emoteTime = std::fmod(emoteTime, length);
    // Sampling poses the rig's children, so it must come before the copies or they would lag a
    // frame behind.
    emoteAnimation->sample(emoteClip, emoteTime);
    CopyPose("body", body_parent);
    CopyPose("hand1", hand_1_parent);
    CopyPose("hand2", hand_2_parent);
    CopyPose("head", head_parent);
}

void HumanModel::CopyPose(const std::string& childName, hw::GameObject* target) const {
    hw::GameObject* emote = parts_[kEmote];
    if (!emote || !target) return;
    hw::GameObject* source = emote->find(childName);
    if (!source) return;
    // Local values are copied, so the pose stays relative to the target's parent wherever the
    // character stands; scale is left alone.
    target->set_local_position(source->local_position());
    target->set_local_rotation(source->local_rotation());
}

void HumanModel::SetLayerRecursively(hw::GameObject* obj, int layer) {
    if (!obj) return;
    obj->set_layer(layer, true);
}

void DressFromEquipped(HumanModel& model, const std::string& layer) {
    const hw::PlayerPrefs& p = hw::PlayerPrefs::Instance();
    // The order is eyes, mouth, body, hair, emote, cart, for keys and then variants; a swap would
    // still compile, as the types are the same.
    model.RedrawModel(p.GetString("eyes"), p.GetString("mouth"), p.GetString("body"),
                      p.GetString("hair"), p.GetString("emote"), p.GetString("cart"),
                      p.GetInt("eyes_variant"), p.GetInt("mouth_variant"), p.GetInt("body_variant"),
                      p.GetInt("hair_variant"), p.GetInt("emote_variant"), p.GetInt("cart_variant"),
                      layer);
}

void DressFromLoadout(HumanModel& model, const CharacterLoadout& l, const std::string& layer,
                      std::shared_ptr<const CustomColorScheme> customColorScheme) {
    // The intro animation fills the emote slot, and the 0 after the variants is the cart's.
    model.RedrawModel(l.Eyes, l.Mouth, l.Body, l.Hair, l.IntroAnimation, "cart-ol reliable",
                      l.EyesVariant, l.MouthVariant, l.BodyVariant, l.HairVariant, l.IntroVariant,
                      0, layer, std::move(customColorScheme));
}
