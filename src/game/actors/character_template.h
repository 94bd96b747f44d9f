#pragma once
#include <memory>

#include "engine/core/game_object.h"

// Names of the character template's parts, for the model assembly and the clips. The figure:
//
//     humanoid                   humanoid, Animation, RedFlasher
//       human                    the figure; the clips bob and lean it
//         body                   body attach point (the outfit)
//         head                   head attach point
//           hair, eyes, mouth    their parts' attach points
//         hand1, hand2           hand attach points
//         emote                  the emote rig's attach point
//       cart                     cart attach point (skipped by the hit flash); the cart item
//                                hung there brings the three pack anchors "tp location 0..2"
//       punch_detector           the point in front from which punches reach
namespace character_parts {
inline constexpr const char* human = "human";
inline constexpr const char* body = "human/body";
inline constexpr const char* head = "human/head";
inline constexpr const char* hair = "human/head/hair";
inline constexpr const char* eyes = "human/head/eyes";
inline constexpr const char* mouth = "human/head/mouth";
inline constexpr const char* hand_1 = "human/hand1";
inline constexpr const char* hand_2 = "human/hand2";
inline constexpr const char* emote = "human/emote";
inline constexpr const char* cart = "cart";
inline constexpr const char* punch_detector = "punch_detector";
}  // namespace character_parts

// The walking character: the "character" model (the figure above: a bare head and hands) with
// its humanoid (speed not yet set), RedFlasher, HumanModel (not dressed yet; its emote does not
// move the figure, which the clips animate) and its clips "neutral",
// "movement", "movement_senior", "movement_child", "ability-punch", "ability-ram", the fly-off
// poses "dolphin-flip" and "arms-flail" and the lying poses "dead", "dead-up", "spaz" and
// "spaz-up". Parts a damaged model lacks are added empty (logged).
std::shared_ptr<const hw::GameObject> make_character_template();

// A pack shown in a cart slot: the "roll_pack" model (its child "Model" drawn, ready for the
// golden material) and TpAttributes.
std::shared_ptr<const hw::GameObject> make_collect_tp_prefab();
// A knocked-out pack: the same with dropped_tp.
std::shared_ptr<const hw::GameObject> make_tp_drop_prefab();
// A flying roll: thrown_tp and the spinning child "model" holding the "roll_single" model.
std::shared_ptr<const hw::GameObject> make_throw_tp_prefab();
// The burst of white-gold flecks where a banked pack was; its AutoDestroy removes it (3 s, set
// by the banker).
std::shared_ptr<const hw::GameObject> make_collect_tp_particle_destroyed();
