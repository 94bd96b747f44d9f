/*
 * Puts a level's boss or group of minions into the store from a text definition. LoadBoss has to
 * fill boss_data before PlaceBoss reads the style from it and takes one of two paths. Both pick
 * cells, instantiate a template, apply the file's values, add the characters to ALL_HUMANS_ and
 * leave them inactive. Looks are drawn from generators built from the level number, apart from the
 * one used for placement. Minion copies wait until their prime is dressed.
 */
#include "game/boss/boss_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/resources.h"
#include "engine/render/effect_renderers.h"
#include "engine/render/mesh_renderer.h"
#include "game/actors/humanoid.h"
#include "game/boss/ai_scr_boss.h"
#include "game/boss/boss_definition.h"
#include "game/boss/boss_placement.h"
#include "game/boss/tornado_debris_controller.h"
#include "game/cosmetics/human_model.h"
#include "game/cosmetics/skins_control.h"
#include "game/level/game_controller.h"
#include "game/level/level_progression.h"
#include "game/level/level_random.h"
#include "game/level/pc_detector.h"
#include "game/level/store_clock_text.h"
#include "game/visuals/color_scheme_generator.h"
#include "game/visuals/custom_color_scheme.h"

namespace {

// Cell centres lie on whole numbers, so no half cell is added: cell (3, 7) gives (3, 0, 7).
glm::vec3 CellCentre(glm::ivec2 c) {
    return {static_cast<float>(c.x), 0.0f, static_cast<float>(c.y)};
}

// Thrown rolls find their targets by walking this list, so a character left out of it could not be
// hit by them. Without a controller nothing is listed.
void Enlist(hw::GameObject* character) {
    if (GameController* gc = GameController::Instance) gc->ALL_HUMANS_.push_back(character);
}

}  // namespace

// When the file is missing, boss_data keeps what it held before.
void BossControl::LoadBoss(const std::string& boss_name) {
    const std::optional<std::string> text = hw::Resources::Load("Bosses/" + boss_name);
    if (!text) {
        hw::log::error("Boss file not found: Resources/Bosses/" + boss_name + ".txt");
        return;
    }
    BossDefinition::Parse(*text, boss_name, boss_data);
}

// A missing style reads as an empty string and ends in the warning, like an unknown one. The
// comparison is exact, including case and spaces.
void BossControl::PlaceBoss(const MapGrid& map, LevelRandom& rand) {
    const std::string style = BossDefinition::Get(boss_data, "Boss Style").value_or("");
    if (style == "Big Boss")
        PlaceBigBoss(map, rand);
    else if (style == "Many Minions")
        PlaceManyMinions(map, rand);
    else
        hw::log::warning("Boss style \"" + style +
                         "\" places nothing; the store plays without a boss");
}

glm::vec3 BossControl::GetPlayerSpawn() const {
    GameController* gc = GameController::Instance;
    if (!gc) return {0.0f, 0.0f, 0.0f};
    return BossPlacement::PlayerSpawn(gc->start_direction_t, gc->players_origin_x,
                                      gc->players_origin_z);
}

// Works in the floor plane. Within 0.01 units of the spawn there is no usable direction, so the
// template's rotation stays.
void BossControl::BigBossFaceSpawn(hw::GameObject& boss) const {
    glm::vec3 d = GetPlayerSpawn() - boss.position();
    d.y = 0;
    if (d.x * d.x + d.z * d.z <= 1e-4f) return;
    boss.look_at(boss.position() + d);
    if (auto* h = boss.get_component<humanoid>()) h->look_dir = glm::normalize(d);
}

void BossControl::PlaceBigBoss(const MapGrid& map, LevelRandom& rand) {
    const std::optional<glm::ivec2> cell =
        BossPlacement::PickBigBossCell(map, GetPlayerSpawn(), bossMinDistance_, rand);
    // No suitable cell means no boss for this level, and nothing has been created yet that would
    // need undoing.
    if (!cell) return;
    const std::string name = boss_data["boss_file_name"];
    // The names must match exactly; any other name gives null and leaves the store without a boss.
    const hw::GameObject* prefab = name == "Mega Karen"  ? karen_prefab.get()
                                   : name == "Fart King" ? fart_king_prefab.get()
                                   : name == "Turd-nado" ? turdnado_prefab.get()
                                                         : nullptr;
    if (!prefab) {
        hw::log::warning("No big boss template for \"" + name + "\"; the store plays without one");
        return;
    }
    hw::GameObject* boss = scene()->instantiate(*prefab, CellCentre(*cell), glm::quat(1, 0, 0, 0));
    // Must be set before the redraw calls below, which take the boss from this member and do
    // nothing while it is null.
    big_boss_instance_ = boss;
    BigBossFaceSpawn(*boss);

    // The looks get a generator of their own, so however many draws the dressing takes, rand stays
    // where the choice of cell left it.
    if (name == "Turd-nado") {
        LevelRandom looks(GameController::level_number);
        RedrawBigBossTurdnado(looks);
    } else {
        LevelRandom looks(GameController::level_number + 80);
        RedrawBigBossHumanoid(looks);
    }

    auto* brain = boss->get_component<ai_scr_boss>();
    if (brain) {
        const std::pair<const char*, std::string*> texts[] = {
            {"Boss Walk Anm", &brain->boss_walk_anm},
            {"Boss Idle Anm", &brain->boss_idle_anm},
            {"Boss Grab Anm", &brain->boss_grab_anm},
            {"Boss Devour Anm", &brain->boss_devour_anm},
            {"Boss Stomp Sfx", &brain->boss_stomp_sfx},
            {"Boss Grab Sfx", &brain->boss_grab_sfx},
            {"Boss Devour Sfx", &brain->boss_devour_sfx}};
        // Only keys present in the file overwrite a field; for the others the template's clip and
        // sound names stay.
        for (const auto& [key, field] : texts)
            if (auto value = BossDefinition::Get(boss_data, key)) *field = *value;
        // The key is looked up twice to tell the cases apart: a missing one silently keeps the
        // template's value, while one that is not a number also logs a warning.
        if (BossDefinition::Get(boss_data, "Grab Grace Period")) {
            if (auto grace = BossDefinition::GetFloat(boss_data, "Grab Grace Period"))
                brain->boss_grab_grace_period = *grace;
            else
                hw::log::warning("Boss file: \"Grab Grace Period\" is not a number; keeping " +
                                 StoreClockText::FourDecimals(brain->boss_grab_grace_period));
        }
    }

    const difficulty d =
        GameController::Instance ? GameController::Instance->store_difficulty : difficulty::normal;
    auto* h = boss->get_component<humanoid>();
    const std::optional<float> speed = BossDefinition::GetFloat(boss_data, "Move Speed");
    const std::optional<float> range = BossDefinition::GetFloat(boss_data, "Grab Range");
    if (!speed || !range)
        hw::log::warning("Boss file \"" + name +
                         "\": \"Move Speed\" or \"Grab Range\" missing or not a number; the "
                         "template's values stay");
    // One warning covers both values, but each is applied by itself: a file with only "Move Speed"
    // still changes the speed and keeps the template's range.
    if (h) {
        if (speed) h->movement_speed = BossPlacement::ScaledMoveSpeed(d, *speed);
        h->mob_style = humanoid::mob_style_T::big_boss;
    }
    if (brain && range) brain->grabRange = BossPlacement::ScaledGrabRange(d, *range);
    Enlist(boss);
    boss->set_active(false);
}

void BossControl::PlaceManyMinions(const MapGrid& map, LevelRandom& rand) {
    const difficulty d =
        GameController::Instance ? GameController::Instance->store_difficulty : difficulty::normal;
    const std::optional<int> count = BossDefinition::GetInt(boss_data, "Minion Count");
    if (!count)
        hw::log::warning("Boss file: \"Minion Count\" missing or not a whole number; one minion");
    // A missing count becomes 1 before the difficulty scaling, so the scaled number is what is
    // asked for. The cells returned then decide how many minions appear: the prime on the first
    // and a copy on each further one.
    const int n = BossPlacement::ScaledMinionCount(d, count.value_or(1));
    const std::vector<glm::ivec2> chosenPositions = BossPlacement::PickMinionCells(map, n, rand);
    if (chosenPositions.empty()) return;
    // Feeds only the prime's looks; the choice of cells above used rand.
    LevelRandom rand1(GameController::level_number + 2);
    boss_minions.clear();

    const std::string kind = BossDefinition::Get(boss_data, "Minion Prefab").value_or("");
    const hw::GameObject* prefab = kind == "senior"  ? senior_prefab.get()
                                   : kind == "child" ? child_prefab.get()
                                                     : nullptr;
    if (!prefab) {
        hw::log::warning("Boss file: no minion template \"" + kind +
                         "\"; the store plays without minions");
        return;
    }
    hw::GameObject* prime =
        scene()->instantiate(*prefab, CellCentre(chosenPositions[0]), glm::quat(1, 0, 0, 0));
    if (auto* h = prime->get_component<humanoid>()) {
        // Taken as written in the file, unlike the big boss's speed, which is scaled by
        // difficulty. Here the difficulty acts through the number of minions.
        if (auto speed = BossDefinition::GetFloat(boss_data, "Move Speed"))
            h->movement_speed = *speed;
        else
            hw::log::warning(
                "Boss file: \"Move Speed\" missing or not a number; the minion "
                "template's speed stays");
        h->input_enabled = true;
    }
    // The copies are made once the prime is dressed, so it must be listed first.
    prime->set_active(false);
    boss_minions.push_back(prime);
    Enlist(prime);
    // Has to come last: it may create the copies before it returns, and they are appended behind
    // the prime.
    RedrawMinionPrime(*prime, rand1, chosenPositions);
    if (boss_minions.empty())
        hw::log::warning("PlaceManyMinions: Could not place any minions within desired spacing.");
}

// Chooses a key for each of the five parts, then a colour scheme, and hands both to the
// HumanModel. The character is finished only when on_dressed runs, which need not be before this
// method returns.
void BossControl::DressHumanoid(hw::GameObject& character, LevelRandom& rand,
                                std::function<void()> on_dressed) {
    const LevelStyle style =
        LevelProgression::GetLevelStyle(GameController::level_number, PcDetector::IsPlayingOnPC());
    // Each part is fixed by the boss file or drawn from the loot list, in this order; only
    // drawn parts take a draw.
    static constexpr std::pair<const char*, const char*> kParts[] = {{"Eyes", "Eyes"},
                                                                     {"Mouth", "Mouths"},
                                                                     {"Body", "Bodies"},
                                                                     {"Hair", "Hair"},
                                                                     {"Emote", "Emotes"}};
    std::array<std::string, 5> keys;
    for (size_t i = 0; i < keys.size(); i++) {
        const auto [part, category] = kParts[i];
        // "Always" wins over "First Appearance", which counts only while BossRepeatNumber is below
        // 2; a random pick comes last. A fixed part also shifts the later ones: with "Always Eyes"
        // set, Mouth gets the draw that Eyes would have taken. If the pick yields nothing, the key
        // stays empty.
        if (auto always = BossDefinition::Get(boss_data, std::string("Always ") + part)) {
            keys[i] = *always;
        } else if (auto first =
                       BossDefinition::Get(boss_data, std::string("First Appearance ") + part);
                   first && style.BossRepeatNumber < 2) {
            keys[i] = *first;
        } else if (auto entry = SkinsControl::PickRandomFromCategory(category, rand)) {
            keys[i] = entry->baseKey;
        }
    }
    // Drawn after the parts from the same generator, so the colours too depend on how many parts
    // were drawn.
    auto scheme = std::make_shared<CustomColorScheme>(CustomColorScheme::RandomTriad(rand));
    HumanModel* model = character.get_component<HumanModel>();
    if (!model) {
        hw::log::warning("Boss character \"" + character.name() + "\" has no HumanModel to dress");
        // Called even though nothing was dressed, because the other minions are created in this
        // callback and would otherwise never appear.
        if (on_dressed) on_dressed();
        return;
    }
    model->RedrawModel(keys[0], keys[1], keys[2], keys[3], keys[4], "cart-ol reliable", 0, 0, 0, 0,
                       0, 0, "", scheme, std::move(on_dressed));
}

void BossControl::RedrawBigBossHumanoid(LevelRandom& rand) {
    if (big_boss_instance_) DressHumanoid(*big_boss_instance_, rand, nullptr);
}

void BossControl::RedrawMinionPrime(hw::GameObject& minion, LevelRandom& rand1,
                                    const std::vector<glm::ivec2>& chosenPositions) {
    // The copies are made once the prime wears its finished look.
    std::weak_ptr<const void> alive = minion.life();
    // The callback can run after PlaceManyMinions has returned, so it holds its own copy of the
    // positions. The minion is captured by reference, which is why the life token is tested before
    // it is touched.
    DressHumanoid(minion, rand1, [this, &minion, alive, chosenPositions] {
        if (alive.expired()) return;
        // Done before the copying, so that the copies are made from a prime whose emitters are
        // already off.
        DisableAllParticleSystemsInChildren(minion);
        InstantiateOtherMinions(minion, chosenPositions);
    });
}

void BossControl::InstantiateOtherMinions(hw::GameObject& minion_prime,
                                          const std::vector<glm::ivec2>& chosenPositions) {
    // Begins at 1 because the prime already stands on cell 0; with a single cell the loop does
    // nothing.
    for (size_t i = 1; i < chosenPositions.size(); i++) {
        hw::GameObject* copy = scene()->instantiate(minion_prime, CellCentre(chosenPositions[i]),
                                                    minion_prime.rotation());
        copy->set_active(false);
        boss_minions.push_back(copy);
        Enlist(copy);
    }
}

void BossControl::DisableAllParticleSystemsInChildren(hw::GameObject& t) {
    for (hw::ParticleEmitter* e : t.get_components_in_children<hw::ParticleEmitter>())
        e->system.set_emitting(false);
}

// Blends each range by its own draw: a saturation range of 0.5 to 0.75 with a draw of 0.5 gives
// 0.625.
glm::vec4 BossControl::RandomColorHSV(LevelRandom& rand, float hueMin, float hueMax, float satMin,
                                      float satMax, float valMin, float valMax, bool) {
    auto draw = [&rand] { return std::clamp(static_cast<float>(rand.NextDouble()), 0.0f, 1.0f); };
    // Drawn into named values because C++ does not fix the order in which function arguments are
    // evaluated; this way hue, saturation and value take their draws in that order.
    const float t1 = draw(), t2 = draw(), t3 = draw();
    return ColorSchemeGenerator::ColorFromHSV(hueMin + (hueMax - hueMin) * t1,
                                              satMin + (satMax - satMin) * t2,
                                              valMin + (valMax - valMin) * t3);
}

void BossControl::RedrawBigBossTurdnado(LevelRandom& rand) {
    if (!big_boss_instance_) return;
    const glm::vec4 base =
        RandomColorHSV(rand, 0.036111113f, 0.17777778f, 0.5f, 0.75f, 0.33f, 0.66f, false);
    // Both variants start from base, not from each other, and use the same generator, so swapping
    // these two lines would swap the layers' colours.
    const glm::vec4 layer1 = ColorSchemeGenerator::GetRandomVariant(base, rand, 0.12f);
    const glm::vec4 layer2 = ColorSchemeGenerator::GetRandomVariant(base, rand, 0.12f);
    for (const char* path : {"Tornado/Model", "Tornado/Model2"}) {
        hw::GameObject* model = big_boss_instance_->find(path);
        // A template may have just one of the two models; a missing one is skipped.
        if (!model) continue;
        for (hw::MeshRenderer* r : model->get_components_in_children<hw::MeshRenderer>())
            for (hw::Material& m : r->materials) {
                m.set_color("_Layer0Color", base);
                m.set_color("_Layer1Color", layer1);
                m.set_color("_Layer2Color", layer2);
            }
    }
    // The debris gets the same three colours as the funnel's layers, so the two match.
    if (auto* debris = big_boss_instance_->get_component<TornadoDebrisController>())
        debris->Init(base, layer1, layer2);
}
