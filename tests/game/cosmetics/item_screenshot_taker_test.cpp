/*
 * Asks ItemScreenshotTaker for thumbnails of items in a headless scene and checks what the
 * receivers get and what is left behind. Requests wait in a queue, and each is staged,
 * photographed and handed to its callback as an ItemPicturePtr, which is null when the item does
 * not exist. The receiver owns the picture, and dropping it frees the sprite. The tests step
 * frames until the taker is idle or a picture has come, then look for leftover parts, render
 * targets and sprites.
 */
#include "game/cosmetics/item_screenshot_taker.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/headless/harness.h"
#include "engine/platform/player_prefs.h"
#include "engine/render/camera_component.h"
#include "engine/render/texture_store.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/ui_system.h"
#include "game/cosmetics/skin_prefab_instance.h"
#include "game/cosmetics/skins_control.h"

namespace {

class Thumbnails : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<hw::Harness>();
        hw::engine().register_scene("thumbnails-test", [](hw::Scene& s) {
            s.create("SkinsControl")->add_component<SkinsControl>();
            // The stage is built in the same scene as the catalogue, and loading it is what makes
            // ItemScreenshotTaker::Instance available to the lines below.
            BuildItemScreenshotStage(*s.create("stage root"));
        });
        ASSERT_TRUE(harness->load("thumbnails-test"));
        taker = ItemScreenshotTaker::Instance;
        ASSERT_NE(taker, nullptr);
    }
    void TearDown() override {
        harness.reset();
        // Counted after the harness is gone and after the test body has returned, so pictures held
        // by a test's local variables are already released. Whatever remains has been leaked.
        EXPECT_EQ(ItemPicture::live_count(), 0) << "every picture has one owner";
    }
    // Both conditions are needed: the queue is already empty while the last picture is being made,
    // and the taker may be between two pictures while others still wait.
    bool Idle() {
        return harness->run_until([&] { return !taker->busy() && taker->queued() == 0; }, 2.0);
    }
    // Counts dressed parts in the whole scene, which works because this scene holds no characters
    // outside the stage.
    size_t StagedParts() { return harness->scene().find_components<SkinPrefabInstance>().size(); }

    std::unique_ptr<hw::Harness> harness;
    ItemScreenshotTaker* taker = nullptr;
};

TEST_F(Thumbnails, RequestsAreServedInOrderEachWithItsOwnPicture) {
    // Each callback adds its own number, so the list shows the order of delivery as well as the
    // pictures.
    std::vector<std::pair<int, ItemPicturePtr>> got;
    for (int i = 0; i < 2; i++)
        taker->RequestScreenshot(
            "hat-cowboy", "Hair",
            [&got, i](ItemPicturePtr p) { got.emplace_back(i, std::move(p)); }, i);
    taker->RequestScreenshot(
        "cart-ol reliable", "Carts",
        [&got](ItemPicturePtr p) { got.emplace_back(2, std::move(p)); }, 0);
    ASSERT_TRUE(Idle());
    ASSERT_EQ(got.size(), 3u);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(got[static_cast<size_t>(i)].first, i);
        ASSERT_NE(got[static_cast<size_t>(i)].second, nullptr);
        EXPECT_EQ(got[static_cast<size_t>(i)].second->image().width, 256);
        EXPECT_EQ(got[static_cast<size_t>(i)].second->image().height, 256);
        EXPECT_NE(hw::Ui::sprites().find(got[static_cast<size_t>(i)].second->sprite_name()),
                  nullptr);
    }
    // The first two requests differ only in their variant, so a sprite named after the item alone
    // would make them share one picture.
    EXPECT_NE(got[0].second->sprite_name(), got[1].second->sprite_name());
    // The staged copies and the render targets are gone; the cameras are off again.
    harness->frames(1);
    EXPECT_EQ(StagedParts(), 0u);
    for (hw::CameraComponent* c : harness->scene().find_components<hw::CameraComponent>())
        EXPECT_EQ(c->target, nullptr);
    EXPECT_FALSE(taker->cam_hair_->active_self());
    // Copied before the list is cleared, because the name is read from the picture that is about
    // to be released.
    const std::string name = got[0].second->sprite_name();
    got.clear();
    EXPECT_EQ(hw::TextureStore::get().find(name), nullptr) << "a dropped picture frees its sprite";
}

TEST_F(Thumbnails, AGoneReceiverOrAMissingItemStallsNothing) {
    hw::GameObject* tile = harness->scene().create("tile");
    // Each callback adds a different amount: 1 for the removed tile, 10 for the real hat, 100 for
    // the unknown folder. A total of exactly 10 therefore shows that only the real hat was
    // delivered.
    int delivered = 0, missing = 0;
    hw::log::Capture logs;
    taker->RequestScreenshot(
        "hat-army", "Hair", [&](ItemPicturePtr) { delivered++; }, 0, tile);
    // A missing item still calls back, with a null picture, whereas an unknown folder only logs a
    // warning and never calls back.
    taker->RequestScreenshot(
        "hat-nothing", "Hair", [&](ItemPicturePtr p) { missing += !p; }, 0);
    taker->RequestScreenshot(
        "hat-crown", "Hair", [&](ItemPicturePtr p) { delivered += p ? 10 : 0; }, 0);
    taker->RequestScreenshot(
        "hat-crown", "Shoes", [&](ItemPicturePtr) { delivered += 100; }, 0);
    // The tile goes while its request is queued and before any frame has run; the requests behind
    // it must still be served.
    harness->scene().destroy(tile);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(delivered, 10);
    EXPECT_EQ(missing, 1);
    EXPECT_TRUE(
        logs.contains("[ItemScreenshotTaker] Callback target destroyed – discarding sprite."));
    EXPECT_TRUE(logs.contains(hw::log::Level::Warning, "No camera for the folder \"Shoes\""));
}

// Leaving a list removes its tiles with their pictures still queued: only the one being made is
// finished (and its discarding told once); the rest are never staged, and the next request is
// served at once.
TEST_F(Thumbnails, TilesRemovedWhileWaitingCostNothing) {
    std::vector<hw::GameObject*> tiles;
    int delivered = 0;
    hw::log::Capture logs;
    for (int i = 0; i < 6; i++) {
        tiles.push_back(harness->scene().create("tile"));
        taker->RequestScreenshot(
            "hat-army", "Hair", [&](ItemPicturePtr) { delivered++; }, i % 3, tiles.back());
    }
    // One frame lets the taker begin on the first tile, so the removal below meets one picture in
    // progress and five still waiting.
    harness->frames(1);
    for (hw::GameObject* t : tiles) harness->scene().destroy(t);
    harness->frames(1);
    ItemPicturePtr next;
    taker->RequestScreenshot(
        "hat-crown", "Hair", [&](ItemPicturePtr p) { next = std::move(p); }, 0);
    int frames = 0;
    // The frame cap ends the loop if the picture never comes, and the ASSERT below then reports
    // it.
    while (!next && frames < 120) {
        harness->frames(1);
        frames++;
    }
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(delivered, 0);
    EXPECT_LE(logs.count("Callback target destroyed"), 1u);
    // One picture takes a few frames; five stale ones ahead of it would take several times that.
    EXPECT_LT(frames, 20);
}

TEST_F(Thumbnails, AnEmoteIsShownOnAFigureWearingTheEquippedOutfit) {
    hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
    prefs.SetString("eyes", "eyes-sus");
    prefs.SetString("mouth", "mouth-beard");
    prefs.SetString("body", "body-army");
    prefs.SetString("hair", "hat-cowboy");
    prefs.SetInt("hair_variant", 2);
    // The figure exists only while it is being photographed, so its addresses are gathered during
    // the wait; afterwards there would be nothing to look at.
    std::vector<std::string> seen;
    bool got = false;
    taker->RequestScreenshot(
        "emote-intro-steve", "Emotes", [&](ItemPicturePtr p) { got = p != nullptr; }, 0);
    // Watch the figure while it is staged.
    harness->run_until(
        [&] {
            // The condition also does the recording. It scans the scene before returning got, so
            // the parts present at the last check are noted too.
            for (SkinPrefabInstance* s : harness->scene().find_components<SkinPrefabInstance>())
                if (std::find(seen.begin(), seen.end(), s->address) == seen.end())
                    seen.push_back(s->address);
            return got;
        },
        2.0);
    EXPECT_TRUE(got);
    for (const char* part : {"Emotes/emote-intro-steve", "Eyes/eyes-sus", "Mouths/mouth-beard",
                             "Bodies/body-army", "Hair/hat-cowboy"})
        EXPECT_NE(std::find(seen.begin(), seen.end(),
                            std::string("Assets/Skins/Prefabs/") + part + ".prefab"),
                  seen.end())
            << part;
    harness->frames(1);
    EXPECT_EQ(StagedParts(), 0u) << "the figure's parts go with it";
}

}  // namespace
