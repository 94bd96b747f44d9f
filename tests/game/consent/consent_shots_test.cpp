#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/render_target.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_input_frame.h"
#include "engine/ui/ui_system.h"
#include "game/consent/age_gate.h"
#include "game/consent/popup_control.h"
#include "game/consent/rate_app_control.h"
#include "game/frontend/translation_control.h"
#include "game/level/virtual_joystick.h"
#include "support/gl_fixture.h"
#include "support/level_scene.h"
#include "support/screen_shapes.h"
#include "support/shots_folder.h"

using ConsentShots = GlTest;

namespace {

glm::vec2 CentreOf(hw::Scene& scene, const char* name) {
    hw::GameObject* o = scene.find_anywhere(name);
    if (!o) return {};
    const hw::Rect r = o->get_component<hw::RectTransform>()->screen_rect();
    return r.min() + r.size() * 0.5f;
}

}  // namespace

// For a look by eye: HW_CONSENT_SHOTS=DIR saves the age question, the refusal's terms notice,
// the terms update, and both rating windows over a level, at 16:9 and at the phone shape, each
// pressed by mouse, keyboard or touch on the way, as DIR/<shape>_<screen>.png.
TEST_F(ConsentShots, SavesTheConsentScreens) {
    HW_SHOTS_FOLDER_OR_SKIP(dir, "HW_CONSENT_SHOTS");
    for (const ScreenShape& shape : ShotShapes()) {
        level_test::LevelScene s(3);
        LaunchOptions::Current().touch = true;
        ASSERT_TRUE(s.UntilIntro());
        // Presses reach the windows once the scene's fade-in has lifted its curtain.
        s.harness->seconds(0.5);
        // The stick shows as it does on a touch device.
        s.gc().joystick->game_object().set_active(true);
        hw::Ui::set_screen_size(shape.size);
        hw::RenderTarget target(shape.size.x, shape.size.y);
        hw::SceneRenderer scene_renderer(*renderer);
        hw::Scene& scene = s.harness->scene();
        auto save = [&](const std::string& name) {
            s.harness->frames(2);
            scene_renderer.render(scene, shape.size, &target);
            EXPECT_TRUE(renderer->read_back(&target).save_png(
                dir / (std::string(shape.name) + "_" + name + ".png")));
        };
        auto push = [&](hw::UiInputFrame f) {
            hw::Ui::events().push(std::move(f));
            s.harness->frames(1);
        };
        auto click = [&](const char* name, int pointer) {
            const glm::vec2 at = CentreOf(scene, name);
            push({{{pointer, at, true, true, false, {}}}, {}});
            push({{{pointer, at, false, false, true, {}}}, {}});
        };
        auto key = [&](hw::UiKey k) { push({{}, {{k, {}}}}); };
        PopupControl& popup = *PopupControl::Instance;

        // The age question for a player found where the age is 16; NO by mouse.
        hw::PlayerPrefs::Instance().SetInt("age_gate_min_age", 16);
        popup.ShowAgeGateWindow();
        save("age_question");
        key(hw::UiKey::Right);
        save("age_question_keyboard");
        click("no_button", 0);
        ASSERT_TRUE(popup.IsTermsNotice());
        save("terms_refusal");
        key(hw::UiKey::Submit);
        EXPECT_FALSE(popup.IsShowing());

        // The terms update for an adult, CONTINUE by touch.
        hw::PlayerPrefs::Instance().SetString("age_gate", "is_adult");
        popup.ActuallyShowTermsAndConditions();
        save("terms_update");
        click("ok_button", 1);
        EXPECT_FALSE(popup.IsShowing());

        // The busy notice.
        popup.ShowProcessing(TranslationControl::TranslatePersistent("Loading"),
                             TranslationControl::TranslatePersistent("Please Wait"));
        save("busy");
        popup.HideProcessing();

        // The star window, the mouse over the fourth star, then a touch on it.
        RateAppControl::Instance->ShowRatingWindowPt1();
        push({{{0, CentreOf(scene, "star_4"), false, false, false, {}}}, {}});
        save("rating_stars");
        key(hw::UiKey::Right);
        save("rating_stars_keyboard");
        click("star_4", 1);
        save("rating_thanks");
        s.harness->seconds(1.0);

        // The review window; NO THANKS by the keyboard (right, then enter).
        RateAppControl::Instance->ShowRatingWindowPt2();
        save("rating_review");
        key(hw::UiKey::Right);
        save("rating_review_keyboard");
        key(hw::UiKey::Submit);
        EXPECT_FALSE(GUIController::IsActive(s.gui().rating_window));
    }
}
