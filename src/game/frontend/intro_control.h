#pragma once
#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/instance.h"

namespace hw {
class AudioClip;
class AudioSourceComponent;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace hw

// The intro slide show: a title card, then six drifting pictures with typed captions and their
// narration, a white flash at each change and the intro music; it ends in the main menu.
class IntroControl : public hw::ComponentOf<IntroControl>, public hw::HasInstance<IntroControl> {
public:
    using Clip = std::shared_ptr<const hw::AudioClip>;
    static constexpr const char* music_path = "Assets/Music/intro - Voices of the Abyss.mp3";
    // translate-keys: intro
    static constexpr std::array<std::string_view, 6> intro_texts = {
        "The year is 2020. A deadly virus spreads rapidly across the planet, forcing nations into "
        "lockdown and humanity into hiding.",
        "Yet something inexplicable overtakes the minds of millions of Americans: an "
        "uncontrollable urge to hoard toilet paper. Overnight, toilet paper becomes more valuable "
        "than gold and diamonds.",
        "Supermarkets descend into chaos, aisles becoming battlefields while exhausted employees "
        "struggle to restock shelves.",
        "As factories go into toilet paper overdrive, neighbors turn suspicious, and families "
        "fiercely guard their fluffy treasures.",
        "In this grim moment, fear clogs reason, but from chaotic aisles and tense standoffs "
        "emerge unexpected heroes...",
        "Thus begins the legend of the Hoardwick"};
    // How long the title card shows before the slides begin.
    static constexpr double kTitleCardSeconds = 3.0;
    // How long a slide whose narration cannot be loaded stays.
    static constexpr double kNarrationFallbackSeconds = 10.0;

    Clip slideshow, stinger;
    hw::AudioSourceComponent *source_music = nullptr, *source_narration = nullptr;
    bool musicLoaded = false;
    float narrationExtraTime = 1.0f;
    std::array<std::string, 6> img{};
    hw::Image* main_img = nullptr;
    hw::Text *main_text = nullptr, *tap_to_skip = nullptr, *based_on_true_story = nullptr;
    glm::vec2 main_img_start_pos{40, 0}, main_img_end_pos{-40, 0};
    hw::CanvasGroup* flash_white = nullptr;
    hw::GameObject *visibility_window = nullptr, *true_story_text = nullptr;
    bool going_to_menu = false;

    void start() override;
    void on_destroy() override;

    void BeginSlideShow();
    void PressSkip();
    void LoadAndPlayMusic();
    void OnMusicLoaded(Clip clip);
    void PlayClipOneShot(Clip clip, float volume, float pitch);

    // "Assets/sfx/narrate/narrate_" + index, with "_" + language unless English.
    static std::string NarrationAddress(int index, std::string_view lang);
    // The caption's first characters after one more typing frame (three code points a frame).
    static std::string TypedPrefix(std::string_view text, size_t shown_code_points);
    static size_t CodePoints(std::string_view text);

private:
    hw::Routine TitleCard();
    hw::Routine SlideShow();
    hw::Routine PlaySlide(std::string image, std::string text, int index);
    hw::Routine FadeFlashWhite();
    void SetPicturePosition(glm::vec2 p);

    hw::ClipLoad musicHandle, narrationHandle;
    Clip music_, narration_;
    hw::RoutineHandle flash_;
};
