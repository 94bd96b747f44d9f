// Levels dress every character from its items: the player from the equipped loadout, each shopper
// from a roster loadout with its gender, and the new challenger's page shows the roster character.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actors/humanoid.h"
#include "game/cosmetics/human_model.h"
#include "game/cosmetics/loadout_manager.h"
#include "support/level_scene.h"

namespace {

using level_test::LevelScene;

TEST(LevelDressing, EveryCharacterWearsItsItemsAndNeighboursDiffer) {
    LevelScene s(5);
    ASSERT_TRUE(s.loaded);
    ASSERT_TRUE(s.UntilIntro());
    s.harness->frames(3);
    const auto& humans = s.gc().ALL_HUMANS_;
    ASSERT_EQ(humans.size(), 11u);
    const HumanModel* previous = nullptr;
    for (hw::GameObject* o : humans) {
        SCOPED_TRACE(o->name());
        const HumanModel* m = o->get_component<HumanModel>();
        ASSERT_NE(m, nullptr);
        EXPECT_NE(m->instantiated_body(), nullptr);
        EXPECT_NE(m->instantiated_hair(), nullptr);
        ASSERT_NE(m->instantiated_cart, nullptr);
        EXPECT_NE(m->instantiated_cart->find_descendant("tp location 0"), nullptr);
        const humanoid* h = o->get_component<humanoid>();
        if (h->mob_style == humanoid::mob_style_T::player) {
            // Nobody was chosen yet: the player is the first starting character.
            EXPECT_EQ(m->_lastBody, LoadoutManager::GetLoadoutById(0).Body);
        } else {
            EXPECT_TRUE(h->gender == "male" || h->gender == "female") << h->gender;
        }
        if (previous) {
            EXPECT_FALSE(previous->_lastBody == m->_lastBody &&
                         previous->_lastBodyVariant == m->_lastBodyVariant);
        }
        previous = m;
    }
}

TEST(LevelDressing, TheNewChallengerPageShowsTheRosterCharacter) {
    LevelScene s(2);  // on a computer, level 2 introduces the first new challenger
    ASSERT_TRUE(s.UntilIntro());
    GUIController& g = s.gui();
    ASSERT_EQ(g.curr_begin_button_context, begin_button_context::new_challenger_approaches_reveal);
    ASSERT_TRUE(s.harness->run_until(
        [&] { return g.new_challenger_figure->sprite.rfind("item picture", 0) == 0; }, 2.0));
    const std::string blank = g.new_challenger_figure->sprite;
    ASSERT_TRUE(s.harness->run_until([&] { return g.can_click_begin_button; }, 2.0));
    s.gc().PressBeginGameplay();
    const CharacterLoadout army = LoadoutManager::GetLoadoutById(6);
    EXPECT_EQ(g.text_new_challenger_name->text, army.Name);
    EXPECT_EQ(g.text_new_challenger_body->text, army.Description);
    EXPECT_NE(g.new_challenger_figure->sprite, blank);
    EXPECT_EQ(g.new_challenger_figure->sprite.rfind("item picture", 0), 0u);
}

}  // namespace
