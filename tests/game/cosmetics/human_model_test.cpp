/*
 * Dresses a character in a headless scene and checks what hangs from it afterwards. The fixture
 * loads a scene holding SkinsControl, instantiates the character template and hands its HumanModel
 * to the tests. Parts arrive over later frames, so a test asks for a redraw, steps the harness
 * until the callback has run, and only then looks at the instances, their materials and their
 * parents. A few tests go straight to SkinsControl for colours and for its cache of addresses, or
 * to the helpers that dress from the preferences or a roster loadout.
 */
#include "game/cosmetics/human_model.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/headless/harness.h"
#include "engine/platform/player_prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader_catalog.h"
#include "game/actors/character_template.h"
#include "game/cosmetics/character_loadout.h"
#include "game/cosmetics/loadout_manager.h"
#include "game/cosmetics/skin_prefab_instance.h"
#include "game/cosmetics/skins_control.h"
#include "game/visuals/color_scheme_generator.h"

namespace {

// A scene with the catalogue and one walking character, dressed from the game's own items.
class Dressing : public ::testing::Test {
protected:
    // The catalogue's scene is loaded before the character is instantiated, since dressing goes
    // through SkinsControl. A failed ASSERT in here keeps the test body from running, so tests may
    // use character and model without checking them.
    void SetUp() override {
        harness = std::make_unique<hw::Harness>();
        hw::engine().register_scene("dressing-test", [](hw::Scene& s) {
            s.create("SkinsControl")->add_component<SkinsControl>();
        });
        ASSERT_TRUE(harness->load("dressing-test"));
        character = harness->scene().instantiate(*make_character_template());
        model = character->get_component<HumanModel>();
        ASSERT_NE(model, nullptr);
    }
    void TearDown() override { harness.reset(); }

    // Frames until the callback of the last redraw ran.
    bool Redraw(const std::string& eyes, const std::string& mouth, const std::string& body,
                const std::string& hair, const std::string& emote, const std::string& cart,
                int variant, std::shared_ptr<const CustomColorScheme> scheme = nullptr) {
        // The flag is set by the redraw's callback, and a result of false means the callback did
        // not run within the limit. An identical second look never calls back, so repeating the
        // same arguments through this helper would time out.
        bool done = false;
        // The numbers follow the order of the six keys: one variant serves eyes, mouth, body, hair
        // and cart, while the emote stays at 0.
        model->RedrawModel(eyes, mouth, body, hair, emote, cart, variant, variant, variant, variant,
                           0, variant, "", std::move(scheme), [&] { done = true; });
        return harness->run_until([&] { return done; }, 1.0);
    }
    // Passes a null part through as null, so a part that never arrived can be handed in directly.
    static hw::MeshRenderer* RendererOf(hw::GameObject* part) {
        return part ? part->get_component_in_children<hw::MeshRenderer>() : nullptr;
    }

    std::unique_ptr<hw::Harness> harness;
    // Both raw pointers refer to objects in the harness's scene and are dead once TearDown has
    // reset it.
    hw::GameObject* character = nullptr;
    HumanModel* model = nullptr;
};

TEST_F(Dressing, EveryCategoryHangsFromItsAttachPointInItsVariantColours) {
    ASSERT_TRUE(Redraw("eyes-laser", "mouth-beard", "body-karen", "hat-cowboy", "emote-intro-karen",
                       "cart-ol reliable", 1));
    struct Case {
        hw::GameObject* part;
        const char* parent;
        const char* address;
    };
    // The table copies the instance pointers, so it can only be filled after the redraw has
    // completed.
    const Case cases[] = {
        {model->instantiated_hair(), character_parts::hair,
         "Assets/Skins/Prefabs/Hair/hat-cowboy.prefab"},
        {model->instantiated_eyes(), character_parts::eyes,
         "Assets/Skins/Prefabs/Eyes/eyes-laser.prefab"},
        {model->instantiated_mouth, character_parts::mouth,
         "Assets/Skins/Prefabs/Mouths/mouth-beard.prefab"},
        {model->instantiated_body(), character_parts::body,
         "Assets/Skins/Prefabs/Bodies/body-karen.prefab"},
        {model->instantiated_emote(), character_parts::emote,
         "Assets/Skins/Prefabs/Emotes/emote-intro-karen.prefab"},
        {model->instantiated_cart, character_parts::cart,
         "Assets/Skins/Prefabs/Carts/cart-ol reliable.prefab"},
    };
    SkinsControl& skins = *SkinsControl::Instance;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        ASSERT_NE(c.part, nullptr);
        EXPECT_EQ(c.part->parent(), character->find(c.parent));
        EXPECT_EQ(c.part->local_position(), glm::vec3(0.0f));
        const auto* marker = c.part->get_component<SkinPrefabInstance>();
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->address, c.address);
        // Variant 1's first colour is on the part's own material (emotes have none).
        const SkinMeta* meta = skins.MetaFor(SkinsControl::ItemKeyOf(c.address));
        ASSERT_NE(meta, nullptr);
        // Placed after the metadata check on purpose: an emote must still have metadata, and only
        // the colour comparison is skipped.
        if (std::string(c.address).find("Emotes") != std::string::npos) continue;
        ASSERT_GE(meta->Variants.size(), 2u);
        // Shader slots count from 1 and the colour list from 0, so _Col1 is compared with
        // Colors[0].
        EXPECT_EQ(RendererOf(c.part)->materials[0].get_color("_Col1"), meta->Variants[1].Colors[0]);
    }
    // The emote is a rig: loaded, never drawn. The cart brings the pack anchors.
    EXPECT_FALSE(model->instantiated_emote()->active_self());
    EXPECT_NE(model->instantiated_cart->find_descendant("tp location 2"), nullptr);
}

TEST_F(Dressing, AGoldVariantGetsTheFinishShaderAndAMissingVariantKeepsTheTemplateColours) {
    ASSERT_TRUE(Redraw("", "", "", "", "", "cart-ol reliable", 4));  // the gold cart
    const hw::Material& gold = RendererOf(model->instantiated_cart)->materials[0];
    EXPECT_EQ(gold.shader_name(), hw::shaders::kColorDetailMapGold);
    // Gold is a flag per colour slot: in this variant the first slot is gold and the second is
    // not, though both share one material and shader.
    EXPECT_EQ(gold.get_float("_Gold1"), 1.0f);
    EXPECT_EQ(gold.get_float("_Gold2"), 0.0f);
    EXPECT_EQ(gold.get_color("_Gradient1"), SkinsControl::Instance->col_gold2);
    // Variant 99 does not exist for this cart. The redraw still completes, with the ordinary
    // shader and a white first colour in place of an error.
    ASSERT_TRUE(Redraw("", "", "", "", "", "cart-ol reliable", 99));
    // The renderer is looked up again because the redraw replaced the cart; the reference named
    // gold belongs to the earlier instance and must not be read from here on.
    const hw::Material& plain = RendererOf(model->instantiated_cart)->materials[0];
    EXPECT_EQ(plain.shader_name(), hw::shaders::kColorDetailMap);
    EXPECT_EQ(plain.get_color("_Col1"), glm::vec4(1.0f));
}

TEST_F(Dressing, ANewerRedrawThrowsAwayTheOlderPartsAndBothCallbacksRun) {
    int first = 0, second = 0;
    // The second redraw follows with no frame in between, so the first is overtaken before its
    // parts have been put to use.
    model->RedrawModel("eyes-karen", "mouth-karen", "body-karen", "hair-karen", "emote-stationary",
                       "cart-ol reliable", 0, 0, 0, 0, 0, 0, "", nullptr, [&] { first++; });
    model->RedrawModel("eyes-tom", "mouth-tom", "body-tom", "hat-baseball", "emote-stationary",
                       "cart-ol reliable", 0, 0, 0, 0, 0, 0, "", nullptr, [&] { second++; });
    harness->run_until([&] { return first && second; }, 1.0);
    // One more frame before counting children, so that parts thrown away have left the hierarchy.
    harness->frames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Two redraws on a fresh model leave the version at 2; the version is what tells a newer
    // request from an older one.
    EXPECT_EQ(model->_redrawVersion, 2);
    EXPECT_EQ(character->find(character_parts::hair)->child_count(), 1u);
    EXPECT_EQ(model->instantiated_hair()->get_component<SkinPrefabInstance>()->address,
              "Assets/Skins/Prefabs/Hair/hat-baseball.prefab");
    EXPECT_EQ(character->find(character_parts::body)->child_count(), 1u);

    // The same look again (another layer only) touches nothing and never calls back.
    int third = 0;
    // Kept for comparing identity: the same pointer afterwards shows that the hair was left alone
    // and not rebuilt with the same look.
    hw::GameObject* hair = model->instantiated_hair();
    model->RedrawModel("eyes-tom", "mouth-tom", "body-tom", "hat-baseball", "emote-stationary",
                       "cart-ol reliable", 0, 0, 0, 0, 0, 0, "UI", nullptr, [&] { third++; });
    // There is no callback to wait for, so a few frames are run to give a wrong one the chance to
    // arrive.
    harness->frames(3);
    EXPECT_EQ(third, 0);
    EXPECT_EQ(model->instantiated_hair(), hair);
}

TEST_F(Dressing, TheMewingJawReplacesTheHeadAndAModelWithoutCartSkipsIt) {
    // The head belongs to the character and is not a dressed part, so this pointer stays valid
    // across both redraws. Its renderer must be switched back on by the next ordinary mouth, or
    // the character would stay headless.
    hw::MeshRenderer* head =
        character->find(character_parts::head)->get_component<hw::MeshRenderer>();
    ASSERT_TRUE(Redraw("eyes-sus", "mouth-mewing", "body-gas", "hair-mullet", "emote-stationary",
                       "cart-ol reliable", 0));
    EXPECT_FALSE(head->enabled());
    ASSERT_TRUE(Redraw("eyes-sus", "mouth-smug-1", "body-gas", "hair-mullet", "emote-stationary",
                       "cart-ol reliable", 0));
    EXPECT_TRUE(head->enabled());

    auto* preview = harness->scene().instantiate(*make_character_template());
    auto* no_cart = preview->get_component<HumanModel>();
    // The path is emptied first and awake() then run by hand, so that the model is set up again
    // without a cart attach point. The redraw below still names a cart, and its callback must come
    // even though that part is skipped.
    no_cart->cart_path = "";
    no_cart->awake();
    bool done = false;
    no_cart->RedrawModel("eyes-sus", "mouth-smug-1", "body-gas", "hair-mullet", "emote-stationary",
                         "cart-ol reliable", 0, 0, 0, 0, 0, 0, "", nullptr, [&] { done = true; });
    ASSERT_TRUE(harness->run_until([&] { return done; }, 1.0));
    EXPECT_EQ(no_cart->instantiated_cart, nullptr);
    EXPECT_EQ(preview->find(character_parts::cart)->child_count(), 0u);
}

TEST_F(Dressing, TheEmoteRigPosesTheAttachPointsUnlessStill) {
    ASSERT_TRUE(Redraw("", "", "", "", "emote-intro-nelly", "", 0));
    hw::GameObject* body = character->find(character_parts::body);
    // Taken after dressing and before time passes. The first comparison can be exact because
    // nothing may move the body while animatable is off.
    const float rest = body->local_position().y;
    harness->seconds(0.3);
    EXPECT_EQ(body->local_position().y, rest) << "the level's characters keep their own clips";
    model->animatable = true;
    harness->seconds(0.3);
    EXPECT_GT(body->local_position().y, rest + 0.05f) << "the hop lifts the body";
    EXPECT_LT(model->emote_time(), 0.71f) << "the clip loops";
}

TEST_F(Dressing, ABossSchemeGivesEverySlotAHueOfItsColours) {
    // The part stands alone, outside the scene, and is owned by the test. It gets one default
    // material for the colours to be written into.
    auto part = std::make_unique<hw::GameObject>("part");
    auto* r = part->add_component<hw::MeshRenderer>();
    r->materials.assign(1, hw::Material());
    VariantMeta v;
    v.Colors = {glm::vec4(0.8f, 0.2f, 0.2f, 1), glm::vec4(0.2f, 0.6f, 0.2f, 1),
                glm::vec4(0.3f, 0.3f, 0.9f, 1), glm::vec4(0.5f, 0.4f, 0.1f, 1),
                glm::vec4(0.9f, 0.9f, 0.1f, 1)};
    // The fifth colour is marked gold so that the check of _Gold5 below proves something: with a
    // scheme the flag must come out as 0.
    v.IsGold[4] = true;
    CustomColorScheme scheme{{glm::vec4(0, 0, 1, 1), glm::vec4(0, 1, 0, 1)}};
    SkinsControl::Instance->ApplyColoursToPrefab(part.get(), &v, &scheme);
    const hw::Material& m = r->materials[0];
    EXPECT_EQ(m.shader_name(), hw::shaders::kColorDetailMap) << "no finish under a scheme";
    for (int k = 1; k <= 5; k++) {
        SCOPED_TRACE(k);
        // The two scheme colours alternate over the five slots: k = 1, 3 and 5 give index 0, blue,
        // and k = 2 and 4 give index 1, green.
        const glm::vec4 target = scheme.Colors[static_cast<size_t>((k - 1) % 2)];
        const glm::vec4 c = m.get_color("_Col" + std::to_string(k));
        float h, s, val, th, ts, tv;
        ColorSchemeGenerator::RGBToHSV(c, h, s, val);
        ColorSchemeGenerator::RGBToHSV(target, th, ts, tv);
        // Only the hue has to match the scheme; saturation and value may differ from the target.
        // Blue and green lie away from the point where hue wraps round, so a plain difference is
        // enough.
        EXPECT_NEAR(h, th, 1e-3);
        EXPECT_EQ(m.get_float("_Gold" + std::to_string(k)), 0.0f);
    }
}

TEST_F(Dressing, AMissingItemArrivesAsNoneAndTheRedrawStillCompletes) {
    hw::log::Capture logs;
    // The redraw must count a failed part as arrived; otherwise one bad key would hold back the
    // callback for the whole figure.
    ASSERT_TRUE(Redraw("eyes-nope", "", "", "", "", "", 0));
    EXPECT_EQ(model->instantiated_eyes(), nullptr);
    EXPECT_TRUE(logs.contains(hw::log::Level::Error,
                              "[SkinsControl] InstantiateAsync failed for "
                              "Assets/Skins/Prefabs/Eyes/eyes-nope.prefab."));
}

TEST_F(Dressing, TheInstanceCacheKeepsFifteenIdleAddresses) {
    std::vector<std::pair<std::string, uint64_t>> handles;
    // Sixteen addresses, one more than the idle limit, so exactly one has to go. Each is
    // registered twice, which puts its usageCount at 2.
    for (int i = 0; i < 16; i++) {
        const std::string address = "Assets/test/" + std::to_string(i) + ".prefab";
        handles.push_back({address, SkinsControl::RegisterNewInstance(address)});
        SkinsControl::RegisterNewInstance(address);
    }
    EXPECT_EQ(SkinsControl::AddressCache().at("Assets/test/3.prefab").usageCount, 2);
    for (const auto& [address, handle] : handles) {
        // Two notifications match the two registrations and take the count from 2 to 0, at which
        // point the address is idle but still cached.
        SkinsControl::NotifyInstanceDestroyed(address, handle);
        SkinsControl::NotifyInstanceDestroyed(address, handle);  // never below zero
        // A frame between addresses gives each its own moment of falling idle, so number 0 is
        // clearly the oldest.
        harness->frames(1);
    }
    const auto& cache = SkinsControl::AddressCache();
    EXPECT_EQ(cache.size(), 15u);
    EXPECT_EQ(cache.count("Assets/test/0.prefab"), 0u) << "the one idle longest goes";
    EXPECT_EQ(cache.at("Assets/test/15.prefab").usageCount, 0);
    // An address that was never registered is ignored and must not create an entry.
    SkinsControl::NotifyInstanceDestroyed("Assets/never.prefab", 1);
    EXPECT_EQ(cache.size(), 15u);
}

TEST_F(Dressing, ThePlayerWearsTheEquippedLoadout) {
    hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
    // The preferences are written first because the helper reads them when called. The eyes are
    // left unset and must arrive as an empty key.
    prefs.SetString("body", "body-hoodie");
    prefs.SetString("hair", "hair-afro");
    prefs.SetInt("hair_variant", 2);
    prefs.SetString("cart", "cart-ol reliable");
    DressFromEquipped(*model);
    // The _last fields are checked without running a frame: they record the request at once, while
    // the parts themselves come later, as the wait for the cart shows.
    EXPECT_EQ(model->_lastBody, "body-hoodie");
    EXPECT_EQ(model->_lastHair, "hair-afro");
    EXPECT_EQ(model->_lastHairVariant, 2);
    EXPECT_EQ(model->_lastEyes, "");
    EXPECT_TRUE(harness->run_until([&] { return model->instantiated_cart != nullptr; }, 1.0));
}

TEST_F(Dressing, ShoppersWearTheirRosterLoadout) {
    const CharacterLoadout granny = LoadoutManager::GetLoadoutById(2);
    bool done = false;
    DressFromLoadout(*model, granny);
    EXPECT_EQ(model->_lastCart, "cart-ol reliable");
    EXPECT_EQ(model->_lastHair, granny.Hair);
    // The cart serves as the signal here, because this helper is given no callback; hair and body
    // must be present by the time it is.
    harness->run_until([&] { return model->instantiated_cart != nullptr; }, 1.0);
    done = model->instantiated_hair() && model->instantiated_body();
    EXPECT_TRUE(done);
}

}  // namespace
