#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/clip_loader.h"
#include "engine/headless/harness.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/resources.h"
#include "engine/render/model_template.h"
#include "game/frontend/launch_options.h"
#include "game/frontend/translation_control.h"
#include "game/scenes/main_game_scene.h"

namespace {

// Every test starts and ends with a fresh process state, so that the whole binary passes as one
// process in any order, not only one test per process.
class CleanProcessState : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { reset(); }
    void OnTestEnd(const ::testing::TestInfo&) override { reset(); }

private:
    static void reset() {
        ResetLevelStatics();
        LaunchOptions::Reset();
        TranslationControl::ResetCache();
        hw::Harness::reset_process_state();
        hw::set_assets_root({});
        hw::set_data_dir({});
        hw::clear_clip_cache();
        hw::ModelLibrary::reset();
    }
};

}  // namespace

int main(int argc, char** argv) {
    // No test, nor any game binary a test starts, may reach past this machine.
    setenv("HW_LOOPBACK_ONLY", "1", 1);
    // Scenes pick their language from the device's at first start: every test sees an English
    // device, whatever the locale of the machine running them.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
    setenv("LANG", "C.UTF-8", 1);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CleanProcessState);
    return RUN_ALL_TESTS();
}
