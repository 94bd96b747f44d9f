// Renders generated stores from straight above, for looking at many stores at once:
//   hw_store_shots OUT_DIR LEVEL...   (writes OUT_DIR/store_<level>_top.png)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/transform.h"
#include "engine/headless/harness.h"
#include "engine/render/camera_component.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/level/game_controller.h"
#include "picture_tool.h"

// Opens one hidden window and one renderer for the whole run, then gives each level on the command
// line a fresh harness, poses its camera overhead and saves one picture. The first level that
// fails to load ends the run with 1, leaving later levels undrawn.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT_DIR LEVEL...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    // Must come before the renderer, which draws in this window's context.
    auto window = OpenPictureWindow(out);
    if (!window) return 1;
    hw::Renderer renderer;
    for (int i = 2; i < argc; i++) {
        // An argument that is not a number becomes level 0.
        const int level = std::atoi(argv[i]);
        auto harness = OpenLevelForPictures(level);
        if (!harness) return 1;
        hw::Harness& h = *harness;
        // Hide the interface and look straight down on the whole store.
        for (const char* canvas : {"Canvas"})
            if (hw::GameObject* c = h.scene().find(canvas)) c->set_active(false);
        GameController* gc = GameController::Instance;
        gc->main_camera_parent->set_position({14.5f, 46.0f, 14.5f});
        gc->main_camera_parent->set_local_rotation(hw::euler_degrees({90, 0, 0}));
        // Clears the child's own offset and turn (1, 0, 0, 0 is no rotation), so the parent's pose
        // alone aims the camera.
        gc->main_camera_child->set_local_position({0, 0, 0});
        gc->main_camera_child->set_local_rotation({1, 0, 0, 0});
        // A clip still playing could move the camera off this pose during the frame run next.
        if (auto* anim = gc->main_camera_parent->get_component<hw::Animation>()) anim->stop();
        h.frames(1);
        // The interface size, view size and target must agree; all three are 1000 by 1000.
        hw::Ui::set_screen_size({1000, 1000});
        hw::RenderTarget target(1000, 1000);
        hw::SceneRenderer sr(renderer);
        sr.render(h.scene(), {1000, 1000}, &target);
        const auto file = out / ("store_" + std::to_string(level) + "_top.png");
        renderer.read_back(&target).save_png(file);
        std::printf("%s\n", file.c_str());
    }
    return 0;
}
