/*
 * Declares the menu component, whose public pointers are set from outside and read by its press
 * handlers and RedrawMenuTexts.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"

namespace hw {
class Animation;
class AudioClip;
class GameObject;
class Text;
}  // namespace hw

// The main menu: the title, play, the intro again, the settings, the community and the
// maker's other games.
class MenuController : public hw::ComponentOf<MenuController>,
                       public hw::HasInstance<MenuController> {
public:
    using Clip = std::shared_ptr<const hw::AudioClip>;

    // The raw pointers here are not owned and may stay null; the code tests each before use.
    hw::Animation* anm_play_now_button = nullptr;
    std::vector<Clip> punch_effects;
    Clip sfx_interface;
    hw::Text *button_play_now = nullptr, *button_more_games = nullptr, *button_community = nullptr,
             *button_intro_movie = nullptr;
    hw::Text *title_first = nullptr, *title_warrior = nullptr, *title_2020_edition = nullptr;
    // Placed left and right of title_warrior by PlaceTitleRolls.
    hw::GameObject *tp_left = nullptr, *tp_right = nullptr;

    void start() override;

    void PressPlayNow();
    void PressViewIntro();
    void PressSettingsCog();
    void PressCommunity();
    void PressMoreGames();
    void RedrawMenuTexts();
    void PlayClipOneShot(Clip clip, float volume, float pitch);

private:
    void PlayRandomPunch();
    hw::Routine PlaceTitleRolls();
    // Set by the first press that leaves the menu and not cleared again, so a new visit needs a
    // new component.
    bool leaving_ = false;
};
