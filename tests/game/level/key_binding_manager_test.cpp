/*
 * Checks how key bindings are stored in the preferences, read back on a later start, changed by
 * listening for a key, and queried frame by frame. Most tests create a headless harness, load a
 * scene with one manager through LoadBindingsScene, then press scripted keys and run a frame so
 * that the manager sees them. Tests about the disk give the harness a temporary folder and look at
 * prefs.txt there, while the others seed or read the shared preferences. Seeding has to come
 * before the scene is loaded, because the manager takes up its bindings when it starts.
 */
#include "game/level/key_binding_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/headless/harness.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/temp_dir.h"

namespace {

// Runs one frame after the load so that the manager has started before a caller asks it anything.
// The pointer comes from the static Instance, not from the component just added, and a second call
// on the same harness plays the part of the next level's start.
KeyBindingManager* LoadBindingsScene(hw::Harness& h) {
    hw::engine().register_scene("bindings test", [](hw::Scene& s) {
        s.create("KeyBindingManager")->add_component<KeyBindingManager>();
    });
    // A fatal ASSERT returns without a value and would not compile in a function that returns a
    // pointer, so a failed load is recorded and the function goes on.
    EXPECT_TRUE(h.load("bindings test"));
    h.frames(1);
    return KeyBindingManager::Instance;
}

struct Default {
    const char* name;
    const char* key;
};
// Same order as the stored "bindings_list". Each name also forms a preference key: "punch" is
// saved under "binding_punch".
constexpr Default kDefaults[] = {{"forward", "W"}, {"left", "A"},       {"back", "S"},
                                 {"right", "D"},   {"punch", "K"},      {"ram", "O"},
                                 {"throw", "P"},   {"collect", "Space"}};

TEST(KeyBindingManager, FirstStartStoresTheDefaultsAndTheList) {
    hw::TempDir dir;
    {
        // The inner scope ends this run before the file is opened again below, so the checks see
        // what the run left behind.
        hw::Harness h(dir.path());
        KeyBindingManager* km = LoadBindingsScene(h);
        ASSERT_NE(km, nullptr);
        for (const Default& d : kDefaults) EXPECT_EQ(km->GetBindingString(d.name), d.key) << d.name;
    }
    // What a later start finds on disk.
    hw::PlayerPrefs saved(dir / "prefs.txt");
    EXPECT_EQ(saved.GetString("bindings_list"), "forward,left,back,right,punch,ram,throw,collect");
    EXPECT_EQ(saved.GetInt("bindings_initialized"), 1);
    for (const Default& d : kDefaults)
        EXPECT_EQ(saved.GetString(std::string("binding_") + d.name), d.key) << d.name;
}

TEST(KeyBindingManager, AStartWithUnchangedBindingsWritesNothing) {
    hw::TempDir dir;
    hw::Harness h(dir.path());
    ASSERT_NE(LoadBindingsScene(h), nullptr);
    const std::filesystem::path file = dir / "prefs.txt";
    ASSERT_TRUE(std::filesystem::exists(file));
    // With the file gone, a save during the second start would create it again, so its absence at
    // the end shows that nothing was written.
    std::filesystem::remove(file);
    std::filesystem::remove(hw::PlayerPrefs::Instance().backup_file());
    // The next level starts the manager again with the same bindings.
    KeyBindingManager* km = LoadBindingsScene(h);
    ASSERT_NE(km, nullptr);
    // Both files were removed, so this answer comes from preferences still held in memory.
    EXPECT_EQ(km->GetBindingString("collect"), "Space");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(KeyBindingManager, RebindingSurvivesARestart) {
    hw::TempDir dir;
    {
        hw::Harness h(dir.path());
        KeyBindingManager* km = LoadBindingsScene(h);
        km->ListenForBinding("forward");
        hw::ScriptedInput().press("UpArrow");
        h.frames(1);
        EXPECT_EQ(km->GetBindingString("forward"), "UpArrow");
    }
    EXPECT_EQ(hw::PlayerPrefs(dir / "prefs.txt").GetString("binding_forward"), "UpArrow");

    // A second harness on the same folder stands for the restart; it shares only the files with
    // the first run.
    hw::Harness h(dir.path());
    KeyBindingManager* km = LoadBindingsScene(h);
    EXPECT_EQ(km->GetBindingString("forward"), "UpArrow");
    EXPECT_EQ(km->GetBindingString("back"), "S");
    hw::ScriptedInput().press("UpArrow");
    h.frames(1);
    EXPECT_TRUE(km->GetBindingKey("forward"));
    EXPECT_TRUE(km->GetBindingKeyDown("forward"));
    // UpArrow went down a frame earlier and now counts as held, not newly pressed. A "down" answer
    // for "forward" could therefore only come from W, its former key.
    hw::ScriptedInput().press("W");
    h.frames(1);
    EXPECT_TRUE(km->GetBindingKey("forward")) << "UpArrow still held";
    EXPECT_FALSE(km->GetBindingKeyDown("forward")) << "W is no longer bound";
}

TEST(KeyBindingManager, UnboundAndDamagedBindingsAnswerNoAndUnbound) {
    hw::Harness h;
    hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
    // Marks the bindings as already set up, so the start reads the entries below instead of
    // storing the defaults. "binding_forward" is left out on purpose, to cover an entry that does
    // not exist.
    prefs.SetInt("bindings_initialized", 1);
    prefs.SetString("binding_punch", "NotAKey");
    prefs.SetString("binding_ram", "Mouse0");
    prefs.SetString("binding_throw", "");
    prefs.SetString("binding_collect", "Space");
    KeyBindingManager* km = LoadBindingsScene(h);

    hw::ScriptedInput input;
    // K is the default for "punch": pressing it shows that a damaged entry does not fall back to
    // its default. Mouse0 is pressed to show that "ram" does not answer to a mouse button even
    // though its entry names one.
    for (const char* key : {"K", "Space", "Mouse0"}) input.press(key);
    h.frames(1);
    for (const char* name : {"punch", "ram", "throw", "forward", "no such binding"}) {
        EXPECT_EQ(km->GetBindingString(name), "Unbound") << name;
        EXPECT_FALSE(km->GetBindingKey(name)) << name;
        EXPECT_FALSE(km->GetBindingKeyDown(name)) << name;
    }
    EXPECT_TRUE(km->GetBindingKeyDown("collect"));
    EXPECT_TRUE(h.logs().contains(hw::log::Level::Warning, "NotAKey"));
    EXPECT_TRUE(h.logs().contains(hw::log::Level::Warning, "Mouse0"));
}

TEST(KeyBindingManager, ListenModeTakesTheNextKeyAndIgnoresMouseButtons) {
    hw::Harness h;
    KeyBindingManager* km = LoadBindingsScene(h);
    int redraws = 0;
    km->redraw_bindings_screen = [&] { redraws++; };
    hw::ScriptedInput input;

    km->ListenForBinding("punch");
    // The second listen replaces the first, so the next key goes to "ram" and "punch" keeps K.
    km->ListenForBinding("ram");
    EXPECT_TRUE(h.logs().contains(hw::log::Level::Warning,
                                  "Already listening \u2013 cancelling previous listen."));

    input.press_mouse(0);
    input.press_mouse(1);
    h.frames(1);
    EXPECT_TRUE(km->IsListening()) << "only mouse buttons went down";
    EXPECT_EQ(km->GetBindingString("ram"), "O");

    // Several keys in one frame: the lowest key code wins.
    for (const char* key : {"Mouse2", "LeftShift", "J", "B"}) input.press(key);
    // Mouse2 is passed over, and among LeftShift, J and B the lowest code is B, although it was
    // pressed last.
    h.frames(1);
    EXPECT_FALSE(km->IsListening());
    EXPECT_EQ(km->GetBindingString("ram"), "B");
    EXPECT_EQ(km->GetBindingString("punch"), "K") << "the cancelled listen binds nothing";
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(h.logs().contains("Bound 'ram' to B"));
    EXPECT_EQ(hw::PlayerPrefs::Instance().GetInt("show_key_bindings"), 1);

    input.press("M");
    h.frames(1);
    EXPECT_EQ(km->GetBindingString("ram"), "B") << "listening ended";

    km->ListenForBinding("throw");
    km->CancelListenForBinding();
    input.press("N");
    h.frames(1);
    EXPECT_EQ(km->GetBindingString("throw"), "P");
    // Still the one redraw from binding "ram": a cancelled listen does not ask for another.
    EXPECT_EQ(redraws, 1);
}

TEST(KeyBindingManager, FirstCreatedKeepsTheInstance) {
    hw::Harness h;
    hw::engine().register_scene("two managers", [](hw::Scene& s) {
        s.create("first")->add_component<KeyBindingManager>();
        s.create("second")->add_component<KeyBindingManager>();
    });
    ASSERT_TRUE(h.load("two managers"));
    // No frame has run since the load, so the instance is already claimed while the scene is being
    // loaded.
    EXPECT_EQ(KeyBindingManager::Instance,
              h.scene().find("first")->get_component<KeyBindingManager>());
}

}  // namespace
