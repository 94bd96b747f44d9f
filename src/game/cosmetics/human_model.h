#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "game/visuals/custom_color_scheme.h"

namespace hw {
class Animation;
class GameObject;
}  // namespace hw
struct CharacterLoadout;

// Dresses a character from six cosmetic items, each spawned under its attach point and
// recoloured for its variant, and poses the attach points from the emote item's rig. Redraws
// complete asynchronously; parts of a redraw that a newer one replaced are thrown away.
class HumanModel : public hw::ComponentOf<HumanModel> {
public:
    // Where the attach points are, found by path below this object when it awakes; an empty
    // cart path means a model without a cart (previews, portraits).
    std::string hair_path = "human/head/hair";
    std::string eyes_path = "human/head/eyes";
    std::string mouth_path = "human/head/mouth";
    std::string body_path = "human/body";
    std::string emote_path = "human/emote";
    std::string head_path = "human/head";
    std::string hand_1_path = "human/hand1";
    std::string hand_2_path = "human/hand2";
    std::string cart_path = "cart";

    hw::GameObject* hair_parent = nullptr;
    hw::GameObject* eyes_parent = nullptr;
    hw::GameObject* mouth_parent = nullptr;
    hw::GameObject* body_parent = nullptr;
    hw::GameObject* emote_parent = nullptr;
    hw::GameObject* head_parent = nullptr;
    hw::GameObject* hand_1_parent = nullptr;
    hw::GameObject* hand_2_parent = nullptr;
    hw::GameObject* cart_parent = nullptr;

    // The roll-carrying code reads the cart's "tp location" anchors, the boss code the mouth.
    hw::GameObject* instantiated_mouth = nullptr;
    hw::GameObject* instantiated_cart = nullptr;

    // When false the emote rig is loaded but does not move the attach points.
    bool animatable = true;
    int _redrawVersion = 0;

    // The last accepted request (a look other code may copy).
    std::string _lastEyes, _lastMouth, _lastBody, _lastHair, _lastEmote, _lastCart;
    int _lastEyesVariant = 0, _lastMouthVariant = 0, _lastBodyVariant = 0, _lastHairVariant = 0,
        _lastEmoteVariant = 0, _lastCartVariant = 0;

    HumanModel() = default;
    HumanModel(const HumanModel& other);

    void awake() override;
    void update() override;
    void on_destroy() override;

    // Dresses the model; `layer` "" leaves the parts' layers as spawned. The callback runs once
    // every part of this call has arrived; nothing happens (and it does not run) without a
    // catalogue in the scene or when the twelve keys and variants equal the last request.
    void RedrawModel(const std::string& eyes, const std::string& mouth, const std::string& body,
                     const std::string& hair, const std::string& emote, const std::string& cart,
                     int eyes_variant, int mouth_variant, int body_variant, int hair_variant,
                     int emote_variant, int cart_variant, const std::string& layer = "",
                     std::shared_ptr<const CustomColorScheme> customColorScheme = nullptr,
                     std::function<void()> on_redraw_complete = nullptr);

    hw::GameObject* instantiated_hair() const { return parts_[kHair]; }
    hw::GameObject* instantiated_eyes() const { return parts_[kEyes]; }
    hw::GameObject* instantiated_body() const { return parts_[kBody]; }
    hw::GameObject* instantiated_emote() const { return parts_[kEmote]; }
    float emote_time() const { return emoteTime; }

    static void SetLayerRecursively(hw::GameObject* obj, int layer);
    void CopyPose(const std::string& childName, hw::GameObject* target) const;

private:
    enum Part { kHair, kEyes, kMouth, kBody, kEmote, kCart, kPartCount };
    struct Completion {
        int version = 0;
        std::string layer;
        std::string mouth;
        std::function<void()> done;
        std::array<bool, kPartCount> complete{};
    };

    void RemoveInstance(Part part);
    void OnPartCreated(Part part, hw::GameObject* p, const std::shared_ptr<Completion>& c);
    void FinishPart(Part part, const std::shared_ptr<Completion>& c);

    std::array<hw::GameObject*, kPartCount> parts_{};
    hw::Animation* emoteAnimation = nullptr;
    std::string emoteClip;
    float emoteTime = 0;
    // Expires with this component, for parts that arrive after it is gone.
    std::shared_ptr<const void> life_ = std::make_shared<char>(0);
};

// The player's equipped loadout (the preference keys "eyes", "eyes_variant", ...).
void DressFromEquipped(HumanModel& model, const std::string& layer = "");
// A roster character, with the shoppers' cart "cart-ol reliable" variant 0.
void DressFromLoadout(HumanModel& model, const CharacterLoadout& loadout,
                      const std::string& layer = "",
                      std::shared_ptr<const CustomColorScheme> customColorScheme = nullptr);
