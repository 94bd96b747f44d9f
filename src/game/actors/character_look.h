#pragma once
#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace hw {
class GameObject;
}

// The colours a character wears until cosmetics dress it: the figure's shirt, trousers, skin
// and shoes, the cart's basket and handle.
struct character_colors {
    glm::vec4 shirt;
    glm::vec4 trousers;
    glm::vec4 skin;
    glm::vec4 shoes;
    glm::vec4 basket;
    glm::vec4 handle;
};

// The player's one bright look, or shopper `index`'s duller one (the same for the same index,
// neighbours differ).
character_colors CharacterColors(bool is_player, int index);

// Puts the colours on the character's figure (sub-mesh 0) and cart (sub-mesh 1) renderers.
void DressCharacter(hw::GameObject& character, const character_colors& colors);

// Dresses its character at start from its humanoid's style: the player's look, else the
// shopper look of `index` (when the level leaves it at -1, one taken from the spawn cell).
// A character dressed before start keeps its clothes.
class CharacterLook : public hw::ComponentOf<CharacterLook> {
public:
    int index = -1;
    bool dressed = false;

    void Dress(bool is_player, int shopper_index);
    void start() override;
};
