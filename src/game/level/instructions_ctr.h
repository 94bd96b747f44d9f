#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/instance.h"

namespace hw {
class Animation;
class AudioClip;
class GameObject;
class Image;
class Text;
}  // namespace hw

// The how-to-play pages: six pages of two pictures and two sentences before the first level,
// or the manual-collect page alone for a player who turned automatic collection off.
class instructions_ctr : public hw::ComponentOf<instructions_ctr>,
                         public hw::HasInstance<instructions_ctr> {
public:
    using Clip = std::shared_ptr<const hw::AudioClip>;
    static constexpr int kLastPage = 5;

    // Set by the shop; never cleared.
    static inline bool showing_only_manual_instructions = false;

    Clip begin_game, sfx_interface;
    hw::Animation* anm_button = nullptr;
    glm::vec4 col_keyboard_highlight{1.0f, 0.84f, 0.25f, 1.0f};
    hw::GameObject *header_roll_L = nullptr, *header_roll_R = nullptr;
    hw::Image *img_left = nullptr, *img_right = nullptr;
    hw::Text *text_left = nullptr, *text_right = nullptr, *text_button = nullptr,
             *text_header = nullptr;
    // The page pictures by name: page_<n>_<a|b>[_auto|_manual].
    std::string sprite_prefix = "howto_";

    int curr_page = 0;

    void start() override;
    void RedrawTexts();
    void DrawPage(int page);
    void press_being();
    // Escape: the page before, down to the first one shown.
    void PressBack();
    void BeginGame();
    void PressSettingsCog();
    void RedrawOnLanguageChange();
    void PlayClipOneShot(Clip clip, float volume, float pitch);

    // The page's two sentences and picture names, with the key hints where they belong.
    struct Page {
        std::string left, right, left_sprite, right_sprite;
    };
    Page PageContent(int page) const;

    static void ResetStatics() { showing_only_manual_instructions = false; }

private:
    std::string KeyHint(const char* binding) const;
    hw::Routine DelayedRepositionHeaderRolls();
    bool beginning_ = false;
};
