#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "game/cosmetics/character_loadout.h"
#include "game/cosmetics/item_picture.h"

namespace hw {
class GameObject;
}

// Makes item thumbnails at run time: each request spawns the item variant in an off-screen
// staging area, renders it with its category's camera into a 256 x 256 picture and hands the
// picture over. Requests are served one at a time, in arrival order. Emotes are shown on a
// figure wearing the player's equipped outfit, posed at the middle of the emote.
class ItemScreenshotTaker : public hw::ComponentOf<ItemScreenshotTaker>,
                            public hw::HasInstance<ItemScreenshotTaker> {
public:
    // The receiver gets the picture, or nullptr when the item could not be staged.
    using Callback = std::function<void(ItemPicturePtr picture)>;

    // Scene set-up: one camera (with a CameraComponent on the "ItemScreenshot" layer) and one
    // staging parent per category, the placeholders that only help to set the scene up, and
    // the scene's main camera.
    hw::GameObject *cam_hair_ = nullptr, *cam_eyes = nullptr, *cam_mouth = nullptr,
                   *cam_torso_ = nullptr, *cam_emote_ = nullptr, *cam_cart = nullptr;
    hw::GameObject *hair_parent_ = nullptr, *eyes_parent = nullptr, *mouth_parent = nullptr,
                   *torso_parent_ = nullptr, *emote_parent_ = nullptr, *cart_parent = nullptr;
    hw::GameObject *example_hair_ = nullptr, *example_eyes = nullptr, *example_mouth = nullptr,
                   *example_torso_ = nullptr, *example_emote_ = nullptr, *example_cart = nullptr;
    hw::GameObject* main_camera = nullptr;

    void start() override;

    // Queues a picture of one item variant of a category folder ("Hair", "Emotes", ...). A
    // `receiver` object destroyed before the picture is ready gets nothing (logged) and the
    // picture is freed; a folder outside the six is refused.
    void RequestScreenshot(const std::string& prefabName, const std::string& prefix,
                           Callback onScreenshotReady, int32_t variant,
                           hw::GameObject* receiver = nullptr);
    // A picture of a whole character: the emote figure of `outfit.IntroAnimation` wearing the
    // outfit's eyes, mouth, body and hair (the new-challenger portrait).
    void RequestCharacterScreenshot(const CharacterLoadout& outfit, Callback onScreenshotReady,
                                    hw::GameObject* receiver = nullptr);
    bool busy() const { return isProcessingQueue; }
    size_t queued() const { return requestQueue.size(); }

    static constexpr int kPictureSize = 256;

private:
    struct ScreenshotRequest {
        std::string prefabName;
        std::string prefix;
        hw::GameObject* cam = nullptr;
        hw::GameObject* set_parent = nullptr;
        int32_t variant = 0;
        Callback callback;
        bool has_receiver = false;
        std::weak_ptr<const void> receiver;
        // The outfit an emote figure wears; the equipped loadout when absent.
        std::optional<CharacterLoadout> outfit;
    };

    void Enqueue(ScreenshotRequest request);
    hw::Routine ProcessQueue();
    hw::Routine CoTakeScreenshot(ScreenshotRequest request);
    hw::Routine InstantiatePart(std::string key, int32_t variant, std::string partPrefix,
                                hw::GameObject* partParent);
    void PoseEmoteFigure(hw::GameObject& figure, const std::string& key);
    static void TryInvokeCallback(const ScreenshotRequest& request, ItemPicturePtr picture);

    std::deque<ScreenshotRequest> requestQueue;
    bool isProcessingQueue = false;
};

// Builds the staging area under `root`, far below everything else: one camera framed for each
// category and its staging parent, with the ItemScreenshotTaker on it. The scene's own light
// lights the items; the scene's other cameras should leave out the "ItemScreenshot" layer.
ItemScreenshotTaker* BuildItemScreenshotStage(hw::GameObject& root);
