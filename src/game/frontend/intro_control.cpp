/*
 * Runs the intro as a chain of routines. start() shows the title card and launches TitleCard,
 * which waits and calls BeginSlideShow; that starts the music load and SlideShow, which awaits
 * PlaySlide once per caption and then asks for the menu. going_to_menu is shared by SlideShow and
 * PressSkip, so the transition is requested only once, whichever gets there first. The music and
 * narration loads call back into this object, so their handles are kept for on_destroy to cancel.
 */
#include "game/frontend/intro_control.h"

#include <algorithm>
#include <utility>

#include "engine/audio/audio_source_component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/frontend/auto_destroy_sfx.h"
#include "game/frontend/transitions_control.h"
#include "game/frontend/translation_control.h"

namespace {

// Accepts null, so a scene that leaves one of these objects unset still runs.
void Show(hw::GameObject* o, bool on) {
    if (o) o->set_active(on);
}

}  // namespace

void IntroControl::start() {
    Show(main_img ? &main_img->game_object() : nullptr, false);
    Show(flash_white ? &flash_white->game_object() : nullptr, false);
    Show(visibility_window, false);
    Show(true_story_text, true);
    PlayClipOneShot(stinger, 0.5f, 1.0f);
    main_img_start_pos = {40, 0};
    main_img_end_pos = {-40, 0};
    // Comes before the two labels below are translated, so that they use the language it settles
    // on.
    TranslationControl::TryResolveLanguageViaLocale();
    if (tap_to_skip)
        tap_to_skip->text = TranslationControl::TranslateIntro("Tap To Skip Intro") + " >>>";
    if (based_on_true_story)
        based_on_true_story->text = TranslationControl::TranslateIntro("BASED ON A TRUE STORY");
    start_routine(TitleCard());
}

// The pending loads are cancelled first because their callbacks capture this and, for the
// narration, locals of PlaySlide. The music source can be gone before this component, hence the
// destroyed() test ahead of is_playing().
void IntroControl::on_destroy() {
    hw::Audio::get().cancel_load(musicHandle);
    hw::Audio::get().cancel_load(narrationHandle);
    if (musicLoaded && source_music && !source_music->destroyed() && source_music->is_playing())
        source_music->stop();
    music_.reset();
    narration_.reset();
}

hw::Routine IntroControl::TitleCard() {
    co_await hw::wait_seconds(kTitleCardSeconds);
    BeginSlideShow();
}

void IntroControl::BeginSlideShow() {
    Show(main_img ? &main_img->game_object() : nullptr, true);
    Show(flash_white ? &flash_white->game_object() : nullptr, true);
    Show(visibility_window, true);
    Show(true_story_text, false);
    LoadAndPlayMusic();
    start_routine(SlideShow());
}

void IntroControl::LoadAndPlayMusic() {
    musicHandle = hw::Audio::get().load_clip(music_path, [this](Clip clip) {
        // The load is over, so the handle is emptied and on_destroy has nothing left to cancel.
        musicHandle = {};
        OnMusicLoaded(std::move(clip));
    });
}

void IntroControl::OnMusicLoaded(Clip clip) {
    // A missing track is only logged; the slides don't wait for the music and go on in silence.
    if (!clip) {
        hw::log::error(std::string("Failed to load music at address '") + music_path +
                       "': nothing serves it");
        return;
    }
    music_ = clip;
    if (!source_music) return;
    source_music->set_clip(std::move(clip));
    source_music->set_loop(false);
    source_music->play();
    musicLoaded = true;
}

hw::Routine IntroControl::SlideShow() {
    // The same index picks the picture, the caption and the narration file, so the three must stay
    // in the same order.
    for (int i = 0; i < static_cast<int>(intro_texts.size()); i++)
        co_await PlaySlide(img[i], TranslationControl::TranslateIntro(intro_texts[i]), i);
    // PressSkip doesn't stop this routine; the flag tells it that the menu has already been asked
    // for.
    if (going_to_menu) co_return;
    going_to_menu = true;
    TransitionsControl::Go("1-Menu", 2.0f);
}

// Index 2 with "german" gives "Assets/sfx/narrate/narrate_2_german.mp3"; with "english" or no
// stored language it gives "narrate_2.mp3" in the same folder.
std::string IntroControl::NarrationAddress(int index, std::string_view lang) {
    std::string suffix = lang.empty() || lang == "english" ? "" : "_" + std::string(lang);
    return "Assets/sfx/narrate/narrate_" + std::to_string(index) + suffix + ".mp3";
}

size_t IntroControl::CodePoints(std::string_view text) {
    // Counts the bytes that aren't UTF-8 continuation bytes (binary 10xxxxxx), so a two-byte "é"
    // counts as one.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Stops at the first byte of the code point after the last one wanted, so a character is never cut
// in half. For "né!" and 2 it passes n and both bytes of é, then stops at "!" and returns 3 bytes.
// A count beyond the end returns the whole text.
std::string IntroControl::TypedPrefix(std::string_view text, size_t shown_code_points) {
    size_t points = 0, at = 0;
    while (at < text.size()) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            if (points == shown_code_points) break;
            points++;
        }
        at++;
    }
    return std::string(text.substr(0, at));
}

hw::Routine IntroControl::PlaySlide(std::string image, std::string text, int index) {
    PlayClipOneShot(slideshow, 1.0f, 1.0f);
    if (flash_white) flash_white->alpha = 1.0f;
    // A fade still running from the slide before would write the same alpha as the new one.
    if (flash_) stop_routine(flash_);
    flash_ = start_routine(FadeFlashWhite());
    if (main_img) main_img->sprite = image;
    SetPicturePosition(main_img_start_pos);
    if (main_text) {
        main_text->text.clear();
        main_text->size_for = text;
    }

    narration_.reset();
    const std::string address =
        NarrationAddress(index, hw::PlayerPrefs::Instance().GetString("lang"));
    // The callback writes to these locals by reference; they stay alive because the routine is
    // suspended until loaded turns true.
    bool loaded = false;
    Clip clip;
    std::string problem;
    narrationHandle = hw::Audio::get().load_clip_reporting(
        address, [&loaded, &clip, &problem, this](Clip c, const std::string& why) {
            narrationHandle = {};
            clip = std::move(c);
            problem = why;
            loaded = true;
        });
    co_await hw::wait_until([&loaded] { return loaded; });
    // A 6.5 second narration with the default extra second keeps the slide for 7.5 seconds;
    // without a clip the fallback time stands.
    double duration = kNarrationFallbackSeconds;
    if (clip) {
        duration = clip->length() + narrationExtraTime;
        narration_ = clip;
        if (source_narration) {
            source_narration->set_clip(clip);
            source_narration->play();
        }
    } else {
        hw::log::error("Failed to load narration at address '" + address + "': " + problem);
    }

    const size_t length = CodePoints(text);
    size_t shown = 0;
    double elapsed = 0;
    // The drift follows elapsed time, while the typing follows frames. With the default positions
    // x goes from 40 through 0 at half time towards -40; a caption of 100 code points is complete
    // after 34 frames at any slide length that allows them.
    while (elapsed < duration) {
        const float t = std::clamp(static_cast<float>(elapsed / duration), 0.0f, 1.0f);
        SetPicturePosition(main_img_start_pos + (main_img_end_pos - main_img_start_pos) * t);
        if (shown < length) {
            shown = std::min(shown + 3, length);
            if (main_text) main_text->text = TypedPrefix(text, shown);
        }
        elapsed += hw::Time::delta_time();
        co_await hw::next_frame();
    }
    // The loop ends before t is set to 1, and a short slide can end before the typing does, so
    // both are put in their final state here.
    SetPicturePosition(main_img_end_pos);
    if (main_text) main_text->text = text;
}

// Alpha falls in a straight line from 1 to 0: after 0.333 seconds it is 0.5.
hw::Routine IntroControl::FadeFlashWhite() {
    constexpr double kFlash = 0.666;
    double t = 0;
    while (t < kFlash) {
        if (flash_white) flash_white->alpha = static_cast<float>(1.0 - t / kFlash);
        co_await hw::next_frame();
        t += hw::Time::delta_time();
    }
    if (flash_white) flash_white->alpha = 0.0f;
    // Cleared so that the next slide doesn't try to stop a routine that has finished.
    flash_ = {};
}

void IntroControl::SetPicturePosition(glm::vec2 p) {
    if (!main_img) return;
    hw::RectTransform* rt = main_img->game_object().get_component<hw::RectTransform>();
    if (rt) rt->anchored_position = p;
}

void IntroControl::PressSkip() {
    if (going_to_menu) return;
    going_to_menu = true;
    TransitionsControl::Go("1-Menu", TransitionsControl::standard_transition_length);
}

void IntroControl::PlayClipOneShot(Clip clip, float volume, float pitch) {
    if (clip) AutoDestroySfx::PlayOneShot(*scene(), std::move(clip), volume, pitch);
}
