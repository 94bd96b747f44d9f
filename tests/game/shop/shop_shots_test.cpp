#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/headless/harness.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/target_reader.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_input_frame.h"
#include "engine/ui/ui_system.h"
#include "game/shop/shop_control.h"
#include "game/shop/shop_popup_control.h"
#include "game/shop/upgrade_nib.h"
#include "game/shop/upgrade_scroller.h"
#include "shop_test_support.h"
#include "support/gl_fixture.h"
#include "support/screen_shapes.h"
#include "support/shots_folder.h"
#include "support/shots_language.h"

using ShopShots = GlTest;

// For a look by eye: HW_SHOP_SHOTS=DIR saves every shop screen (resume, a category, a variant
// list, a box opening and its reveal, instant unlock and its success, a message) at 16:9, the
// phone shape and the tablet shape as DIR/<shape>_<screen>.png, pressed by mouse, keys or touch.
TEST_F(ShopShots, SavesTheShopScreens) {
    HW_SHOTS_FOLDER_OR_SKIP(dir, "HW_SHOP_SHOTS");
    for (const ScreenShape& shape : ShotShapes()) {
        hw::Harness harness;
        UseShotsLanguage();
        shop_test::RegisterShop();
        shop_test::DressAndPay(1234, 47);
        hw::Ui::set_screen_size(shape.size);
        hw::RenderTarget target(shape.size.x, shape.size.y);
        hw::SceneRenderer scene_renderer(*renderer);
        hw::set_target_reader([&](const hw::RenderTarget& t) { return renderer->read_back(&t); });
        // Every frame is drawn at the screen's size: the thumbnails need their cameras drawn,
        // and the interface lays itself out for the surface it was last drawn on.
        hw::engine().on_render.push_back(
            [&] { scene_renderer.render(hw::engine().scene(), shape.size, &target); });
        ASSERT_TRUE(harness.load("5-Shop"));
        hw::Scene& scene = harness.scene();
        auto save = [&](const std::string& name, double wait) {
            harness.seconds(wait);
            scene_renderer.render(scene, shape.size, &target);
            EXPECT_TRUE(renderer->read_back(&target).save_png(
                dir / (std::string(shape.name) + "_" + name + ".png")));
        };
        auto push = [&](hw::UiInputFrame f) {
            hw::Ui::events().push(std::move(f));
            harness.frames(1);
        };
        auto click = [&](const char* name, int pointer) {
            hw::GameObject* o = scene.find_anywhere(name);
            ASSERT_NE(o, nullptr) << name;
            const hw::Rect r = o->get_component<hw::RectTransform>()->screen_rect();
            const glm::vec2 at = r.min() + r.size() * 0.5f;
            push({{{pointer, at, true, true, false, {}}}, {}});
            push({{{pointer, at, false, false, true, {}}}, {}});
        };
        auto key = [&](hw::UiKey k) { push({{}, {{k, {}}}}); };
        ShopControl& shop = *ShopControl::Instance;

        save("resume", 2.0);
        key(hw::UiKey::Down);
        save("resume_focus_0", 0.3);
        key(hw::UiKey::Right);
        save("resume_focus_1", 0.3);
        click("button_outfit", 0);
        save("category_outfits", 2.0);
        // Keyboard: along the list and press the tile.
        key(hw::UiKey::Right);
        key(hw::UiKey::Right);
        save("category_focus", 0.3);
        key(hw::UiKey::Submit);
        save("category_keys", 1.0);
        key(hw::UiKey::Cancel);
        click("button_hair", 1);
        harness.seconds(1.0);
        // A group tile opens the variants of its item.
        for (auto& [i, nib] : shop.scroller->_nibInstances)
            if (nib->VariantId() < 0) {
                nib->OnTap();
                break;
            }
        save("variant_list", 1.5);
        // The first tile here is locked: the equip button offers the instant unlock.
        for (auto& [i, nib] : shop.scroller->_nibInstances)
            if (nib->IsLocked()) {
                shop.OnNibClicked(nib, nib->BaseKey(), nib->VariantId());
                break;
            }
        save("variant_locked_selected", 0.5);
        click("button_equip", 0);
        save("instant_unlock", 1.0);
        key(hw::UiKey::Right);
        save("instant_unlock_focus", 0.3);
        click("accept_button", 0);
        save("instant_unlock_success_start", 0.2);
        save("instant_unlock_success", 1.0);
        key(hw::UiKey::Submit);
        key(hw::UiKey::Cancel);
        key(hw::UiKey::Cancel);
        save("back_to_resume", 0.5);
        click("golden_rolls", 0);
        save("instant_unlock_info", 1.0);
        key(hw::UiKey::Cancel);
        click("button_loot_boxes", 1);
        save("loot_box_offer", 0.5);
        key(hw::UiKey::Submit);
        save("loot_box_appear", 0.2);
        save("loot_box_tap", 0.6);
        click("box_to_tap", 1);
        save("loot_box_opening", 0.35);
        save("loot_box_reveal", 1.2);
        // Spent down to less than a box: OPEN ANOTHER says so.
        hw::PlayerPrefs::Instance().SetInt("total_hoard", 300);
        click("yes_button", 0);
        save("not_enough_rolls", 0.3);
        key(hw::UiKey::Submit);
        harness.seconds(0.5);
        ShopPopupControl::needs_to_show_loot_box_reminder = true;
        hw::PlayerPrefs::Instance().SetInt("total_hoard", 1200);
        shop.RedrawResumeScreen();
        click("button_begin", 0);
        save("reminder", 0.5);
        hw::engine().on_render.clear();
        hw::set_target_reader(nullptr);
    }
}
