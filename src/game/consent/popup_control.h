#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/instance.h"

namespace hw {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace hw

// The shared notice popup of every scene: a busy notice with a spinner, a message with OK, a
// yes/no question; the terms notice and the record of the accepted terms; the hidden debug
// unlock behind the header of the "Debug Mode is not available" notice. Its widgets are set by
// the scene builder (BuildPopupHost).
class PopupControl : public hw::ComponentOf<PopupControl>, public hw::HasInstance<PopupControl> {
public:
    // The current terms version; a player who accepted an older one is asked again.
    static inline int terms_version = 1;

    hw::GameObject* black_bg = nullptr;
    hw::Image* popup_window = nullptr;
    hw::Text *header_text = nullptr, *body_text = nullptr;
    hw::GameObject* spinner = nullptr;
    hw::Button* ok_button = nullptr;
    hw::Text* ok_text = nullptr;
    hw::GameObject* yes_no_buttons = nullptr;
    hw::Button *yes_button = nullptr, *no_button = nullptr;
    hw::Text *yes_text = nullptr, *no_text = nullptr;
    std::shared_ptr<const hw::AudioClip> sfx_interface2;

    std::function<void()> on_okay_pressed, on_yes_pressed, on_no_pressed;

    void start() override;

    void ShowProcessing(std::string header, std::string body);
    void HideProcessing();
    void ShowProcessingResultMessage(std::string header, std::string body, std::string okay_text,
                                     std::function<void()> on_okay);
    void ShowProcessingResultYesNo(std::string header, std::string body,
                                   std::function<void()> on_yes, std::function<void()> on_no,
                                   std::string yes_text_value = "YES",
                                   std::string no_text_value = "NO");
    void HideProcessingResultMessage();

    void PressOkayOnProcessingResultMessage();
    void PressYesOnProcessingResultMessage();
    void PressNoOnProcessingResultMessage();
    void PressedPopupHeader();

    // The settings screen's answer to its debug button while debug mode is locked: the message
    // popup, whose header counts taps; OK with exactly the "debug_tap_count" setting's number of
    // taps stores "debug_enabled" = 1 and runs open_debug_page.
    void ShowDebugModeUnavailable(std::function<void()> open_debug_page);

    // The busy notice while the age gate finds the player's place, then the age question.
    void ShowAgeGateWindow();

    // The soft pulse of the shop's unlock animations.
    void SharedUnlockVibrate();

    // The terms notice when the accepted version is older than terms_version (true when shown,
    // or when a new player is to meet the age question first).
    bool TryShowTermsAndConditionsOnStartup();
    void ActuallyShowTermsAndConditions();
    static void WriteAcceptedTerms();
    // The preference holding the date the current terms were accepted.
    static std::string AcceptDateKey(int version);
    // "version -> date" of the newest accepted terms version, "N/A" when none was accepted (the
    // settings screen's status line).
    static std::string LastAcceptedTermsText();

    // Whether a popup (busy notice, message or question) is up.
    bool IsShowing() const;
    // Which popup is up, for the autopilot and tests.
    bool IsBusy() const;
    bool IsMessage() const;
    bool IsQuestion() const;
    // Whether the popup up is the terms notice.
    bool IsTermsNotice() const { return IsMessage() && _showingTerms; }

    static void ResetStatics();

private:
    void ShowWindow(std::string header, std::string body);
    void FitWindowLater();
    hw::Routine FitWindow();
    void PlayClick();

    hw::RoutineHandle _fit;
    int _headerTaps = 0;
    bool _countingHeaderTaps = false;
    bool _showingTerms = false;
    std::function<void()> _openDebugPage;
};
