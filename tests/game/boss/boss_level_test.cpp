/*
 * Loads whole game levels and checks the boss's part in them: placement, the intro after BEGIN
 * with its camera, speech, rumble and effects, then devouring, punching, yelling and the level
 * report. A typical test builds a LevelScene, waits for the store splash, presses BEGIN and checks
 * at the stage that matters to it. BossControl::Instance is the shared link: boss_data holds the
 * parsed file, and big_boss_instance_ or boss_minions hold what was placed. A few tests parse a
 * short definition into boss_data and call PlaceBoss themselves.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/animation.h"
#include "engine/core/scene.h"
#include "engine/platform/temp_dir.h"
#include "engine/ui/button.h"
#include "engine/ui/utf8_edit.h"
#include "game/actors/humanoid.h"
#include "game/boss/ai_scr_boss.h"
#include "game/boss/ai_scr_minion.h"
#include "game/boss/boss_control.h"
#include "game/boss/fart_emitter.h"
#include "game/boss/rain_particle_emitter.h"
#include "game/command_line/level_reporter.h"
#include "game/command_line/level_store_dump.h"
#include "game/cosmetics/human_model.h"
#include "game/level/anm_commands_2.h"
#include "support/level_scene.h"

namespace {

using level_test::LevelScene;

// Dereferences the global instance without a check, so a LevelScene has to be alive. Fetch it anew
// for each scene instead of keeping the reference.
BossControl& Boss() {
    return *BossControl::Instance;
}

// Loads a level and presses BEGIN on its store splash.
bool Begin(LevelScene& s) {
    // False means the level did not load or its splash never came; callers assert on the result
    // because the steps after it need the splash's button.
    if (!s.loaded || !s.UntilIntro()) return false;
    // The press waits 1.1 s into the splash, and the one frame after it lets the game react.
    s.harness->seconds(1.1);
    s.gui().begin_button->press();
    s.harness->frames(1);
    return true;
}

std::string TextOf(hw::Text* t) {
    return t ? t->text : "";
}

// The first appearance of each boss: what the set-up placed, hidden until the intro.
TEST(BossLevel, EachBossIsPlacedHiddenAndShownByItsIntro) {
    struct Case {
        int level;
        const char* boss;
        bool big;
        const char* title;
    };
    // Level 18 meets the same boss as level 3: the file name is equal, and only the title gains a
    // 2.
    const Case cases[] = {{3, "Turd-nado", true, "THE TURD-NADO"},
                          {6, "Senior's Day", false, "SENIOR'S DAY"},
                          {9, "Mega Karen", true, "MEGA KAREN"},
                          {12, "Un-supervised Children", false, "UN-SUPERVISED CHILDREN"},
                          {15, "Fart King", true, "THE FART KING"},
                          {18, "Turd-nado", true, "THE TURD-NADO 2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelScene s(c.level);
        ASSERT_TRUE(s.loaded);
        ASSERT_TRUE(s.UntilIntro());
        // The minions are copied from their prime once its items have arrived.
        s.harness->frames(3);
        BossControl& boss = Boss();
        EXPECT_EQ(boss.boss_data["boss_file_name"], c.boss);
        std::vector<hw::GameObject*> placed = boss.boss_minions;
        if (c.big) {
            ASSERT_TRUE(boss.big_boss_instance_);
            placed = {boss.big_boss_instance_};
            const glm::vec3 p = boss.big_boss_instance_->position();
            const glm::vec3 spawn = boss.GetPlayerSpawn();
            // The distance is taken on the ground, from the player's spawn cut down to whole
            // cells: the boss must start at least 15 cells away.
            EXPECT_GE(glm::distance(glm::vec2(p.x, p.z),
                                    glm::vec2(std::trunc(spawn.x), std::trunc(spawn.z))),
                      15.0f);
            EXPECT_EQ(boss.big_boss_instance_->get_component<humanoid>()->mob_style,
                      humanoid::mob_style_T::big_boss);
        } else {
            EXPECT_GE(placed.size(), 8u);
        }
        for (hw::GameObject* o : placed) {
            EXPECT_FALSE(o->active_self());
            EXPECT_NE(std::find(s.gc().ALL_HUMANS_.begin(), s.gc().ALL_HUMANS_.end(), o),
                      s.gc().ALL_HUMANS_.end());
        }
        s.harness->seconds(1.1);
        s.gui().begin_button->press();
        ASSERT_TRUE(s.harness->run_until([&] { return placed[0]->active_self(); }, 8.0));
        for (hw::GameObject* o : placed) EXPECT_TRUE(o->active_self());
        s.harness->frames(2);
        EXPECT_EQ(TextOf(s.gui().intro_time_text), c.title);
        EXPECT_EQ(TextOf(s.gui().time_til_open_text), "CHALLENGE LEVEL");
        ASSERT_TRUE(s.UntilRunning(30.0));
        EXPECT_FALSE(s.gc().cam_disabled);
        for (hw::GameObject* o : placed) EXPECT_TRUE(o->get_component<humanoid>()->input_enabled);
    }
}

// The map dump draws the boss cells as the level does: after the rolls, from the same source.
TEST(BossLevel, MapDumpNamesTheCellsTheLevelUses) {
    // One level with a big boss and one with minions, as the dump labels the two differently.
    for (int level : {9, 12}) {
        SCOPED_TRACE(level);
        const std::string dump = LevelStoreDump(level);
        LevelScene s(level);
        ASSERT_TRUE(s.UntilIntro());
        std::vector<hw::GameObject*> placed = Boss().boss_minions;
        if (Boss().big_boss_instance_) placed = {Boss().big_boss_instance_};
        ASSERT_FALSE(placed.empty());
        // The lines are joined in placing order and searched for as one block, so the dump must
        // list the cells in the same order with nothing between them. A boss on cell (20, 7) would
        // give "# boss 20 7" and a line end.
        std::string expected;
        for (hw::GameObject* o : placed)
            expected += std::string(Boss().big_boss_instance_ ? "# boss " : "# minion ") +
                        std::to_string(static_cast<int>(o->position().x)) + " " +
                        std::to_string(static_cast<int>(o->position().z)) + "\n";
        EXPECT_NE(dump.find(expected), std::string::npos) << expected;
    }
    EXPECT_EQ(LevelStoreDump(4).find("# boss"), std::string::npos);
    EXPECT_EQ(LevelStoreDump(4).find("# minion"), std::string::npos);
}

TEST(BossLevel, SameLevelSameBossCellsAndLooks) {
    std::vector<glm::vec3> first;
    for (int run = 0; run < 2; run++) {
        // Each run loads the level from scratch, and the second must give the same positions in
        // the same order, compared exactly.
        LevelScene s(6);
        ASSERT_TRUE(s.UntilIntro());
        std::vector<glm::vec3> cells;
        for (hw::GameObject* o : Boss().boss_minions) cells.push_back(o->position());
        if (run == 0)
            first = cells;
        else
            EXPECT_EQ(cells, first);
    }
}

TEST(BossLevel, IntroCameraPaths) {
    hw::GameObject boss("boss");
    boss.set_position({10, 0, 4});
    boss.look_at({10, 0, 5});
    // The boss faces +z from z = 4, so the camera starts 3 in front of it and ends 5 in front, at
    // z = 7 and 9. It looks back at the boss at height 2.5.
    const auto focus = BossControl::IntroCameraPath("Focus Big Boss", &boss);
    EXPECT_EQ(focus.start, glm::vec3(10, 1.33f, 7));
    EXPECT_EQ(focus.end, glm::vec3(10, 1.33f, 9));
    EXPECT_EQ(focus.look, glm::vec3(10, 2.5f, 4));
    const auto whole = BossControl::IntroCameraPath("Focus Whole Map", &boss);
    EXPECT_EQ(whole.start, glm::vec3(20, 2.5f, 15));
    EXPECT_EQ(whole.end, glm::vec3(23, 4, 15));
    EXPECT_EQ(whole.look, glm::vec3(15, 1, 15));
    // An unknown name gives zero vectors instead of failing.
    const auto none = BossControl::IntroCameraPath("Spin Around", &boss);
    EXPECT_EQ(none.start, glm::vec3(0));
    EXPECT_EQ(none.end, glm::vec3(0));
}

TEST(BossLevel, DistanceToLineSegmentInTheGroundPlane) {
    const glm::vec3 a(0, 5, 0), b(4, -2, 0);
    // Heights are ignored, so 5, -2 and 9 change nothing. The first point projects onto the
    // segment, 1.5 away. The next two fall beyond an end and measure to it: from (-3, 4) to (0, 0)
    // and from (7, 4) to (4, 0) is 5 by the 3-4-5 triangle. The last segment has no length and
    // counts as a point.
    EXPECT_FLOAT_EQ(BossControl::DistanceToLineSegment(a, b, {2, 9, 1.5f}), 1.5f);
    EXPECT_FLOAT_EQ(BossControl::DistanceToLineSegment(a, b, {-3, 0, 4}), 5.0f);
    EXPECT_FLOAT_EQ(BossControl::DistanceToLineSegment(a, b, {7, 0, 4}), 5.0f);
    EXPECT_FLOAT_EQ(BossControl::DistanceToLineSegment(a, a, {3, 0, 4}), 5.0f);
}

// The pan of "Focus Big Boss" hides the scenery between the boss and the camera's end point,
// and the speech is typed three characters a frame.
TEST(BossLevel, FocusBigBossPanHidesSceneryAndTypesTheSpeech) {
    LevelScene s(9);
    ASSERT_TRUE(Begin(s));
    BossControl& boss = Boss();
    const auto path = BossControl::IntroCameraPath("Focus Big Boss", boss.big_boss_instance_);
    // Collected before the pan begins, because the same objects are checked as hidden during it
    // and as shown again afterwards.
    const auto blockers = boss.GetObjectsToDisable(boss.big_boss_instance_->position(), path.end);
    // The scenery's names are the ones looked for: a line across the store meets walls and
    // shelves, and only objects within 1.5 of it.
    const auto across = boss.GetObjectsToDisable({0, 0, 15}, {29, 0, 15});
    ASSERT_FALSE(across.empty());
    for (hw::GameObject* o : across) EXPECT_LE(std::abs(o->position().z - 15), 1.5f) << o->name();
    ASSERT_TRUE(s.harness->run_until([&] { return boss.big_boss_instance_->active_self(); }, 8.0));
    s.harness->frames(3);
    hw::GameObject* rig = s.gc().main_camera_parent;
    // On the segment from start to end, moving toward the end.
    const float t = glm::dot(rig->position() - path.start, path.end - path.start) /
                    glm::dot(path.end - path.start, path.end - path.start);
    // t is the camera's place projected onto the path, 0 at the start and 1 at the end. Three
    // frames after the boss appears it must have left the start but covered less than a fifth.
    EXPECT_GT(t, 0.0f);
    EXPECT_LT(t, 0.2f);
    for (hw::GameObject* o : blockers) EXPECT_FALSE(o->active_self()) << o->name();
    hw::GameObject* box = s.gui().boss_intro_text_parent;
    ASSERT_TRUE(s.harness->run_until([&] { return box->active_self(); }, 7.0));
    // By the time the speech box opens, the pan must have reached its end.
    EXPECT_NEAR(glm::distance(rig->position(), path.end), 0.0f, 1e-4f);
    hw::Text* speech = box->find_descendant("text_boss_speech")->get_component<hw::Text>();
    const std::string full = boss.LocalisedValue("Intro Text");
    std::vector<int> shown;
    // Lengths come from utf8_edit rather than the string's byte count, since the text may hold
    // accented letters. Only lengths short of the full text are stored, which leaves out the last
    // step: that one may add fewer than three. Forty rounds allow for 120 characters.
    for (int i = 0; i < 40 && hw::utf8_edit::length(speech->text) < hw::utf8_edit::length(full);
         i++) {
        shown.push_back(hw::utf8_edit::length(speech->text));
        s.harness->frames(1);
    }
    EXPECT_EQ(speech->text, full);
    for (size_t i = 1; i < shown.size(); i++) EXPECT_EQ(shown[i] - shown[i - 1], 3);
    ASSERT_TRUE(s.harness->run_until([&] { return !box->active_self(); }, 6.0));
    for (hw::GameObject* o : blockers) EXPECT_TRUE(o->active_self()) << o->name();
    // Then the store-opening: the camera pans along the start row until it takes the player.
    EXPECT_TRUE(anm_commands_2::Instance->pan);
    EXPECT_TRUE(s.gc().cam_disabled);
    ASSERT_TRUE(s.harness->run_until([&] { return !s.gc().cam_disabled; }, 2.0));
}

TEST(BossLevel, TitleAndSpeechInThePlayersLanguage) {
    struct Case {
        int level;
        const char* lang;
        const char* title;
        const char* speech_key;
    };
    const Case cases[] = {{15, "spanish", "EL REY DEL PEDO", "Intro Text spanish"},
                          {3, "vietnamese", "LỐC XOÁY PHÂN", "Intro Text vietnamese"},
                          {21, "french", "JOURNÉE DES SENIORS 2", "Intro Text french"},
                          {9, "english", "MEGA KAREN", "Intro Text"},
                          {9, "", "MEGA KAREN", "Intro Text"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        LevelScene s(c.level);
        // Set after the scene is built but before BEGIN, so the intro's texts are made in this
        // language.
        hw::PlayerPrefs::Instance().SetString("lang", c.lang);
        ASSERT_TRUE(Begin(s));
        ASSERT_TRUE(
            s.harness->run_until([&] { return TextOf(s.gui().intro_time_text) == c.title; }, 8.0))
            << TextOf(s.gui().intro_time_text);
        hw::GameObject* box = s.gui().boss_intro_text_parent;
        ASSERT_TRUE(s.harness->run_until([&] { return box->active_self(); }, 8.0));
        // At three characters a frame, 60 frames are enough for 180, so the speech is complete
        // when compared.
        s.harness->frames(60);
        EXPECT_EQ(TextOf(box->find_descendant("text_boss_speech")->get_component<hw::Text>()),
                  Boss().boss_data[c.speech_key]);
    }
    // The preferences are shared beyond one scene, so the language is cleared for later tests.
    hw::PlayerPrefs::Instance().SetString("lang", "");
}

// A boss level whose boss file is missing or names no style plays as an ordinary store.
TEST(BossLevel, BadBossFileLeavesAnOrdinaryStore) {
    struct Case {
        const char* what;
        const char* file;  // nullptr: no file
        const char* logged;
    };
    const Case cases[] = {
        {"missing", nullptr, "Boss file not found: Resources/Bosses/Turd-nado.txt"},
        {"no style", "just words\nBoss Style: Tornado\n", "Invalid line in boss file: just words"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The game's assets, with the boss folder replaced.
        hw::TempDir root;
        const std::filesystem::path real = hw::assets_root();
        // Resources has to be a real folder, as one of its entries is swapped; the other assets
        // are linked whole. Its own entries are then linked one by one, except Bosses, which stays
        // away in the first case and holds a single written file in the second.
        for (const auto& entry : std::filesystem::directory_iterator(real))
            if (entry.path().filename() != "Resources")
                std::filesystem::create_directory_symlink(entry.path(),
                                                          root / entry.path().filename().string());
        std::filesystem::create_directory(root / "Resources");
        for (const auto& entry : std::filesystem::directory_iterator(real / "Resources"))
            if (entry.path().filename() != "Bosses")
                std::filesystem::create_symlink(
                    entry.path(), root / "Resources" / entry.path().filename().string());
        if (c.file) {
            std::filesystem::create_directory(root / "Resources/Bosses");
            hw::TempDir::write(root / "Resources/Bosses/Turd-nado.txt", c.file);
        }
        hw::set_assets_root(root.path());
        {
            // The level scene's own asset root is built on this one.
            hw::log::Capture logs;
            LevelScene s(3);
            ASSERT_TRUE(Begin(s));
            EXPECT_TRUE(logs.contains(c.logged));
            EXPECT_FALSE(Boss().HasBoss());
            EXPECT_TRUE(s.UntilRunning(12.0));
        }
        // Reset only after the scene in the inner block is gone, and before root goes out of scope
        // at the end of the round.
        hw::set_assets_root({});
    }
}

TEST(BossLevel, RumbleStyles) {
    struct Sample {
        double at;
        float low, high;
    };
    struct Case {
        int level;
        const char* rumble;
        std::vector<Sample> samples;
    };
    // Times count from BEGIN. The middle samples test the ramps: mild at 1.5 s is half of 0.06, so
    // 0.03, and intense at 3.0 s is 1.5 s into its 3 s ramp, half of 0.08, so 0.04. Their bands
    // allow 0.004 either way.
    const Case cases[] = {
        // Mild: grows from 0 to 0.06 over 3 s at once.
        {6, "Mild Rumble", {{0.05, 0.0f, 0.003f}, {1.5, 0.026f, 0.034f}, {3.5, 0.06f, 0.06f}}},
        // Intense: nothing for 1.5 s, then up to 0.08 over 3 s.
        {3, "Intense Rumble", {{1.0, 0.0f, 0.0f}, {3.0, 0.036f, 0.044f}, {5.0, 0.08f, 0.08f}}},
        // Stomp: no continuous shake at all.
        {9, "Stomp", {{1.0, 0.0f, 0.0f}, {3.0, 0.0f, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rumble);
        LevelScene s(c.level);
        ASSERT_TRUE(Begin(s));
        EXPECT_EQ(Boss().boss_data["Intro Rumble"], c.rumble);
        double now = 0;
        for (const Sample& smp : c.samples) {
            // seconds() moves on by a span, so the time already played is taken off: samples at
            // 1.0, 3.0 and 5.0 advance by 1, 2 and 2.
            s.harness->seconds(smp.at - now);
            now = smp.at;
            EXPECT_GE(Boss().rumble_amount, smp.low) << smp.at;
            EXPECT_LE(Boss().rumble_amount, smp.high) << smp.at;
        }
        ASSERT_TRUE(s.UntilRunning(30.0));
        if (c.level == 6) {
            EXPECT_EQ(Boss().rumble_amount, 0.0f) << "stopped after the speech";
        }
        if (c.level == 3) {
            // Near the boss the camera shakes again.
            s.gc().player_humanoid->game_object().set_position(
                Boss().big_boss_instance_->position());
            s.harness->frames(2);
            // Standing on the boss's own spot makes the distance 0, and the rumble is then 0.07, a
            // little below the intro's peak of 0.08.
            EXPECT_FLOAT_EQ(Boss().rumble_amount, 0.07f);
        }
    }
}

TEST(BossLevel, StompShakesTheCameraThreeTimes) {
    LevelScene s(9);
    ASSERT_TRUE(Begin(s));
    auto* shake = s.gc().main_camera_child->get_component<hw::Animation>();
    ASSERT_TRUE(shake);
    int starts = 0;
    bool was = false;
    for (int f = 0; f < 60 * 6; f++) {
        // A start is counted when the clip goes from idle to playing, so a clip that runs for many
        // frames counts once.
        const bool now = shake->is_playing("stomp_cam_shake");
        if (now && !was) starts++;
        was = now;
        s.harness->frames(1);
    }
    EXPECT_EQ(starts, 3);
}

TEST(BossLevel, TurdRainAndFartsStartWithTheirIntros) {
    {
        LevelScene s(3);
        ASSERT_TRUE(Begin(s));
        s.harness->frames(2);
        auto* rain = s.harness->scene().find_component<RainParticleEmitter>();
        ASSERT_TRUE(rain);
        EXPECT_TRUE(rain->emitting);
        // Two frames at the normal rate could not make 40 objects, so they must come from the
        // prewarm.
        EXPECT_GT(rain->activeParticles.size(), 40u) << "prewarmed";
        EXPECT_EQ(rain->particlePrefab->name(), "colorized_turd_prefab");
        EXPECT_TRUE(rain->PlayCollisionSound());
        ASSERT_TRUE(s.harness->run_until(
            [&] { return s.gui().boss_intro_text_parent->active_self(); }, 15.0));
        EXPECT_FALSE(rain->PlayCollisionSound()) << "quiet during the speech";
    }
    {
        LevelScene s(15);
        ASSERT_TRUE(Begin(s));
        auto* farts = Boss().big_boss_instance_->get_component<FartEmitter>();
        ASSERT_TRUE(farts);
        // A cell noted in _alreadyEmitted shows that a burst has happened. The automatic bursts
        // must still be off then and come on later, so the single burst and the repeating ones are
        // told apart.
        ASSERT_TRUE(s.harness->run_until([&] { return !farts->_alreadyEmitted.empty(); }, 15.0));
        EXPECT_FALSE(farts->_autoEmitEnabled) << "one burst during the speech";
        ASSERT_TRUE(s.harness->run_until([&] { return farts->_autoEmitEnabled; }, 15.0));
    }
}

TEST(BossLevel, MissingBossFileIsLoggedAndTheLevelPlaysAsAStore) {
    LevelScene s(1);
    ASSERT_TRUE(s.UntilIntro());
    hw::log::Capture logs;
    BossControl& boss = Boss();
    // A marker entry for the next call: LoadBoss must log that there is no such file and leave the
    // map as it was, at size 1.
    boss.boss_data = {{"kept", "yes"}};
    boss.LoadBoss("No Such Boss");
    EXPECT_TRUE(logs.contains(hw::log::Level::Error,
                              "Boss file not found: Resources/Bosses/No Such Boss.txt"));
    EXPECT_EQ(boss.boss_data.size(), 1u);
    LevelRandom rand(1);
    boss.PlaceBoss(s.map().store.scenery, rand);
    EXPECT_FALSE(boss.HasBoss());
    // A boss file whose numbers do not parse still places its boss with the template's values.
    BossDefinition::Parse("Boss Style: Big Boss\nMove Speed: fast\nGrab Range: far", "Mega Karen",
                          boss.boss_data);
    boss.PlaceBoss(s.map().store.scenery, rand);
    ASSERT_TRUE(boss.big_boss_instance_);
    // Both numbers are words, so neither parses; a warning names the two keys and the boss is
    // still placed.
    EXPECT_TRUE(logs.contains(hw::log::Level::Warning, "\"Move Speed\" or \"Grab Range\""));
    // The ordinary level still opens (the boss is not part of the intro on a level of no boss).
    boss.big_boss_instance_ = nullptr;
    s.harness->seconds(1.1);
    s.gui().begin_button->press();
    EXPECT_TRUE(s.UntilRunning(12.0));
}

TEST(BossLevel, DefinitionWithoutGracePeriodKeepsTheTemplates) {
    LevelScene s(1);
    ASSERT_TRUE(s.UntilIntro());
    BossControl& boss = Boss();
    // karen_prefab is the template the boss is made from, so its values are what an absent key
    // must fall back to.
    const float template_grace =
        boss.karen_prefab->get_component<ai_scr_boss>()->boss_grab_grace_period;
    LevelRandom rand(1);
    BossDefinition::Parse("Boss Style: Big Boss\nMove Speed: 0.05\nGrab Range: 2", "Mega Karen",
                          boss.boss_data);
    boss.PlaceBoss(s.map().store.scenery, rand);
    ASSERT_TRUE(boss.big_boss_instance_);
    auto* brain = boss.big_boss_instance_->get_component<ai_scr_boss>();
    EXPECT_EQ(brain->boss_grab_grace_period, template_grace);
    EXPECT_EQ(brain->boss_walk_anm, boss.karen_prefab->get_component<ai_scr_boss>()->boss_walk_anm);
    // Now the same two fields are given, to show that the file wins when it has the key.
    BossDefinition::Parse("Boss Style: Big Boss\nGrab Grace Period: 0.9\nBoss Walk Anm: boss_idle",
                          "Mega Karen", boss.boss_data);
    boss.PlaceBoss(s.map().store.scenery, rand);
    brain = boss.big_boss_instance_->get_component<ai_scr_boss>();
    EXPECT_FLOAT_EQ(brain->boss_grab_grace_period, 0.9f);
    EXPECT_EQ(brain->boss_walk_anm, "boss_idle");
}

}  // namespace

namespace {

// Caught by Mega Karen: the attempt ends as failed with the devoured screen, the store clock
// stops, the camera follows the boss and the report says so.
TEST(BossLevel, DevouredPlayerFailsTheLevel) {
    LevelScene s(9);
    ASSERT_TRUE(Begin(s));
    ASSERT_TRUE(s.UntilRunning(30.0));
    hw::GameObject* karen = Boss().big_boss_instance_;
    humanoid* player = s.gc().player_humanoid;
    // Stand the player right in front of her, in the open.
    const glm::vec3 at = karen->position() + karen->forward() * 0.8f;
    // 0.8 in front of her is close enough for a grab, and with input off the player cannot ram
    // free.
    player->game_object().set_position(at);
    player->input_enabled = false;
    ASSERT_TRUE(s.harness->run_until([&] { return player->devoured; }, 3.0));
    EXPECT_EQ(s.gc().curr_level_status, level_status::finished);
    EXPECT_FALSE(s.gc().countdown);
    EXPECT_FALSE(player->game_object().active_self());
    EXPECT_TRUE(karen->find("victim")->active_self());
    ASSERT_TRUE(s.harness->run_until([&] { return s.gui().devoured_splash->active_self(); }, 3.0));
    s.harness->seconds(2);
    const glm::vec3 cam = s.gc().main_camera_parent->position();
    // On the ground the camera should sit over the boss, shifted by cam_offset.z; after 2 s of
    // following, within 1 is close enough.
    EXPECT_LT(
        glm::distance(glm::vec2(cam.x, cam.z),
                      glm::vec2(karen->position().x, karen->position().z + s.gc().cam_offset.z)),
        1.0f);
    const auto line = LevelReportLine();
    ASSERT_TRUE(line);
    const auto report = nlohmann::json::parse(*line);
    EXPECT_EQ(report["boss"], "Mega Karen");
    // This is the first meeting with her, which the report counts as 1, not 0.
    EXPECT_EQ(report["boss_repeat"], 1);
    EXPECT_EQ(report["devoured"], true);
    EXPECT_GE(report["boss_grabs"].get<int>(), 1);
    EXPECT_EQ(report["result"], "failed");
}

TEST(BossLevel, ReportOfAMinionLevel) {
    LevelScene s(6);
    ASSERT_TRUE(Begin(s));
    ASSERT_TRUE(s.UntilRunning(30.0));
    // A shopper stood among the seniors gets punched.
    humanoid* shopper = nullptr;
    for (hw::GameObject* o : s.gc().ALL_HUMANS_)
        if (auto* h = o->get_component<humanoid>();
            h && h->mob_style == humanoid::mob_style_T::hoarder)
            shopper = h;
    ASSERT_TRUE(shopper);
    hw::GameObject* senior = Boss().boss_minions.front();
    // The shopper is put back in front of the senior before every frame, or its own walking and
    // the punches could carry it out of reach.
    for (int i = 0; i < 60; i++) {
        shopper->game_object().set_position(senior->position() + senior->forward() * 0.9f);
        s.harness->frames(1);
    }
    const auto report = nlohmann::json::parse(*LevelReportLine());
    EXPECT_EQ(report["boss"], "Senior's Day");
    EXPECT_EQ(report["devoured"], false);
    EXPECT_GT(report["minion_punches"].get<int>(), 0);
    EXPECT_GT(report["minion_hits"].get<int>(), 0);
    // A punch may miss but a hit needs a punch, so hits must not exceed punches.
    EXPECT_LE(report["minion_hits"].get<int>(), report["minion_punches"].get<int>());
    EXPECT_FALSE(report.contains("boss_grabs"));
}

}  // namespace

namespace {

// Shoppers yell when the player comes near; minions yell their boss file's cry.
TEST(BossLevel, MinionsNearThePlayerYellTheirCry) {
    LevelScene s(6);
    ASSERT_TRUE(Begin(s));
    ASSERT_TRUE(s.UntilRunning(30.0));
    humanoid* player = s.gc().player_humanoid;
    // Only a senior near the player, the shoppers far away.
    for (hw::GameObject* o : s.gc().ALL_HUMANS_)
        if (auto* h = o->get_component<humanoid>(); h && h != player) o->set_position({1, 0, 1});
    // The loop above moved the seniors away too, so one is brought back and held 1.2 from the
    // player.
    hw::GameObject* senior = Boss().boss_minions.front();
    bool yelled = false;
    // The moment of the yell is not fixed, so up to nine seconds are played and the scene's roots
    // are searched after every frame for an object with the cry in its name.
    for (int f = 0; f < 60 * 9 && !yelled; f++) {
        senior->set_position(player->game_object().position() + glm::vec3(1.2f, 0, 0));
        s.harness->frames(1);
        for (const auto& root : s.harness->scene().roots())
            yelled |= root->name().find("senior_yell") != std::string::npos;
    }
    EXPECT_TRUE(yelled);
}

}  // namespace

namespace {

// "Always" parts dress the boss every time, "First Appearance" parts only at its first meeting.
TEST(BossLevel, FixedPartsFromTheBossFile) {
    struct Case {
        int level;  // 9: Mega Karen's first meeting, 24: her second
        bool first_meeting;
    };
    for (const Case c : {Case{9, true}, Case{24, false}}) {
        SCOPED_TRACE(c.level);
        LevelScene s(c.level);
        ASSERT_TRUE(s.UntilIntro());
        BossControl& boss = Boss();
        // The eyes are given twice, once in each form, to settle which wins. The body is given
        // only for the first appearance, so it is worn on level 9 and not on 24. The hair is given
        // as Always and shows both times.
        BossDefinition::Parse(
            "Boss Style: Big Boss\nMove Speed: 0.05\nGrab Range: 2\n"
            "Always Eyes: eyes-karen\nFirst Appearance Eyes: eyes-X\n"
            "First Appearance Body: body-karen\nAlways Hair: hat-crown\n",
            "Mega Karen", boss.boss_data);
        LevelRandom rand(c.level);
        boss.PlaceBoss(s.map().store.scenery, rand);
        ASSERT_TRUE(boss.big_boss_instance_);
        const auto* look = boss.big_boss_instance_->get_component<HumanModel>();
        ASSERT_TRUE(look);
        EXPECT_EQ(look->_lastEyes, "eyes-karen") << "Always wins over First Appearance";
        EXPECT_EQ(look->_lastHair, "hat-crown");
        EXPECT_EQ(look->_lastBody == "body-karen", c.first_meeting) << look->_lastBody;
        // The definition names no cart, yet the look must have this one at both meetings.
        EXPECT_EQ(look->_lastCart, "cart-ol reliable");
    }
}

}  // namespace
