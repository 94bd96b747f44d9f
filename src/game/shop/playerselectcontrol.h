/*
 * Holds the state and handlers of the character select screen. The scene pieces it drives are raw
 * pointers that start as null, while sounds are shared with whoever else holds them. The current
 * pick lives in curr_character and in the chosen fields, and accepted_ starts out false.
 */
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"

namespace hw {
// Forward declarations are enough here, since the class only stores pointers to these types; code
// that uses their members needs the full headers.
class Animation;
class AudioClip;
class GameObject;
class Text;
}  // namespace hw
class HumanModel;

// The character select: pages through the six starting characters and makes the accepted one
// the player's outfit.
class playerselectcontrol : public hw::ComponentOf<playerselectcontrol>,
                            public hw::HasInstance<playerselectcontrol> {
public:
    using Clip = std::shared_ptr<const hw::AudioClip>;

    HumanModel* main_model = nullptr;
    hw::Text *char_name_text = nullptr, *char_description = nullptr, *text_accept = nullptr,
             *text_about_header = nullptr, *text_pick_a_hoarder = nullptr;
    hw::GameObject *header_roll_L = nullptr, *header_roll_R = nullptr;
    hw::Animation* button_anm = nullptr;
    Clip sfx_preview, sfx_wrestle_bell;
    std::vector<Clip> punch_effects;
    // Channels run from 0 to 1. HexRgb takes colours of this type and has no digits for alpha.
    glm::vec4 col_highlight_age{1.0f, 0.84f, 0.25f, 1.0f};
    glm::vec4 col_highlight_iq{0.45f, 0.9f, 1.0f, 1.0f};

    int curr_character = 0;
    // Apart from chosen_name, each key pairs with the variant field of the same stem below; change
    // the two together.
    std::string chosen_name, chosen_eyes, chosen_mouth, chosen_body, chosen_hair, chosen_emote;
    int chosen_eyes_variant = 0, chosen_mouth_variant = 0, chosen_body_variant = 0,
        chosen_hair_variant = 0, chosen_emote_variant = 0;

    void start() override;

    void press_character_change(int dir);
    void PressAccept();
    void PressSettingsCog();
    void RedrawOnLanguageChange();
    void set_character(int char_id);
    void RedrawTexts();
    void PlayClipOneShot(Clip clip, float volume, float pitch);

    // "#RRGGBB" without the hash, as rich text wants it.
    static std::string HexRgb(glm::vec4 color);

private:
    hw::Routine PlaceHeaderRolls();
    bool accepted_ = false;
};
