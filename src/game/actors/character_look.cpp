/*
 * Chooses six colours for a character and writes them into its materials. CharacterColors picks
 * the colours, DressCharacter stores them on the renderers, and CharacterLook joins the two and
 * remembers having done so. The choice is not random: the same arguments give the same clothes.
 */
#include "game/actors/character_look.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "game/actors/humanoid.h"

namespace {

// Splits 0xRRGGBB into channels over 255 with alpha 1, so 0x2850B4 gives about 0.16, 0.31, 0.71.
constexpr glm::vec4 rgb(uint32_t hex) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f,
            static_cast<float>((hex >> 8) & 0xFF) / 255.0f, static_cast<float>(hex & 0xFF) / 255.0f,
            1.0f};
}

// Shoppers wear muted colours so the player's yellow and red stand out among them.
constexpr std::array kShirts{rgb(0x6F8F72), rgb(0x5E7391), rgb(0x8C6A5A), rgb(0x7E6F8E),
                             rgb(0x8A8660), rgb(0x5F8A8A), rgb(0x915F63), rgb(0x9A9890)};
constexpr std::array kTrousers{rgb(0x3E4656), rgb(0x5A4A3C), rgb(0x6E6652), rgb(0x44484C),
                               rgb(0x4F5A48)};
constexpr std::array kSkins{rgb(0xE8B894), rgb(0xC89070), rgb(0x9C6A4A), rgb(0xF0CCAA),
                            rgb(0x6E4A34)};
constexpr std::array kShoes{rgb(0x2C2A28), rgb(0x4A3A2E), rgb(0x5A5E66)};
constexpr std::array kBaskets{rgb(0x8D949C), rgb(0x7F8A86), rgb(0x948C82)};
constexpr std::array kHandles{rgb(0x4F6E8E), rgb(0x6E5A7A), rgb(0x5E7A5A), rgb(0x7A6248)};

// Spreads consecutive indices over the palettes (a 32-bit integer mix).
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    // Unsigned products wrap modulo 2^32, which the mix relies on. Index 0 stays 0 and takes the
    // first entry of the palettes read through Pick.
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// Callers pass different shifts, so the garments draw on different bits of one hash and vary
// separately.
template <size_t N>
glm::vec4 Pick(const std::array<glm::vec4, N>& palette, uint32_t h, int shift) {
    return palette[(h >> shift) % N];
}

}  // namespace

character_colors CharacterColors(bool is_player, int index) {
    if (is_player)
        return {rgb(0xFFD21A), rgb(0x2850B4), rgb(0xF2C29B),
                rgb(0xF4F4F4), rgb(0xE8261E), rgb(0xFFFFFF)};
    // The cast keeps negative indices usable: -1 becomes 4294967295, which is shirt 7.
    const uint32_t h = Mix(static_cast<uint32_t>(index));
    // The shirt follows the index so neighbours in the queue never share one.
    const glm::vec4 shirt = kShirts[static_cast<uint32_t>(index) % kShirts.size()];
    return {shirt,
            Pick(kTrousers, h, 0),
            Pick(kSkins, h, 5),
            Pick(kShoes, h, 10),
            Pick(kBaskets, h, 15),
            Pick(kHandles, h, 20)};
}

void DressCharacter(hw::GameObject& character, const character_colors& c) {
    for (hw::MeshRenderer* r : character.get_components_in_children<hw::MeshRenderer>()) {
        // Both materials are written below, so a renderer with fewer is passed over.
        if (r->materials.size() < 2) continue;
        hw::Material& figure = r->materials[0];
        figure.set_color("_Col1", c.shirt);
        figure.set_color("_Col2", c.trousers);
        figure.set_color("_Col3", c.skin);
        figure.set_color("_Col4", c.shoes);
        hw::Material& cart = r->materials[1];
        cart.set_color("_Col1", c.basket);
        cart.set_color("_Col2", c.handle);
    }
}

void CharacterLook::Dress(bool is_player, int shopper_index) {
    DressCharacter(game_object(), CharacterColors(is_player, shopper_index));
    dressed = true;
}

void CharacterLook::start() {
    if (dressed) return;
    const auto* h = game_object().get_component<humanoid>();
    const bool player = h && h->mob_style == humanoid::mob_style_T::player;
    int i = index;
    if (i < 0) {
        const glm::vec3 p = game_object().position();
        // One cell along x changes this by 7 and along z by 1, neither a multiple of the 8 shirts,
        // so cells side by side differ. At x 3.2, z -5.1 it is 21 - 5 = 16, shirt 0.
        i = static_cast<int>(std::lround(p.x)) * 7 + static_cast<int>(std::lround(p.z));
    }
    Dress(player, i);
}
