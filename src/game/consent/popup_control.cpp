/*
 * Drives one shared popup window through three looks: a spinner, a message with one button and a
 * question with two. Each look sets its own parts and passes through ShowWindow, which fills in
 * the texts and schedules a resize for the end of the frame. A button press hides the window first
 * and then runs the stored action, which may open the next popup. The terms notice is built on the
 * message look, and the version accepted is kept in the player prefs.
 */
#include "game/consent/popup_control.h"

#include <charconv>
#include <ctime>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/consent/age_gate.h"
#include "game/frontend/auto_destroy_sfx.h"
#include "game/frontend/translation_control.h"
#include "game/frontend/vibration_manager.h"

namespace {

hw::PlayerPrefs& Prefs() {
    return hw::PlayerPrefs::Instance();
}

// Serves parts held as plain game objects; the template below serves widgets through their object.
// Both pass over a part that is not set, so a popup lacking some parts still works.
void SetActive(hw::GameObject* object, bool active) {
    if (object) object->set_active(active);
}

template <class W>
void SetActive(W* widget, bool active) {
    if (widget) widget->game_object().set_active(active);
}

template <class W>
bool IsActive(const W* widget) {
    return widget && widget->game_object().active_self();
}

void SetText(hw::Text* label, std::string text) {
    if (label) label->text = std::move(text);
}

// Runs a stored action once: it may show the next popup, which stores a new one.
void RunAction(std::function<void()>& action) {
    std::function<void()> run = std::move(action);
    // Cleared before the run, not after: clearing afterwards would wipe the action that the next
    // popup has just stored. A moved-from std::function is also not guaranteed to be empty.
    action = nullptr;
    if (run) run();
}

// Goes on behind each replacement, so swapping "13" for "13" ends. The text in from must not be
// empty.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The device's local date and time, as the settings screen shows it.
std::string LocalDateTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

void PopupControl::ResetStatics() {
    terms_version = 1;
}

// Each version has its own key, such as "terms_1_accept_date", so accepting a newer version leaves
// the older date in place.
std::string PopupControl::AcceptDateKey(int version) {
    return "terms_" + std::to_string(version) + "_accept_date";
}

std::string PopupControl::LastAcceptedTermsText() {
    // Goes from the newest version down, so the first date found belongs to the latest version
    // accepted.
    for (int v = terms_version; v >= 1; v--)
        if (Prefs().HasKey(AcceptDateKey(v)))
            return std::to_string(v) + " -> " + Prefs().GetString(AcceptDateKey(v));
    return "N/A";
}

void PopupControl::start() {
    // Everything is hidden before the terms check, since that check may open the window again.
    SetActive(black_bg, false);
    SetActive(popup_window, false);
    SetActive(spinner, false);
    SetActive(ok_button, false);
    SetActive(yes_no_buttons, false);
    TryShowTermsAndConditionsOnStartup();
}

void PopupControl::ShowWindow(std::string header, std::string body) {
    // Each new window starts as something other than the terms notice; the notice sets the flag
    // again after its call.
    _showingTerms = false;
    SetText(header_text, std::move(header));
    SetText(body_text, std::move(body));
    SetActive(black_bg, true);
    SetActive(popup_window, true);
    FitWindowLater();
}

void PopupControl::ShowProcessing(std::string header, std::string body) {
    SetActive(ok_button, false);
    SetActive(yes_no_buttons, false);
    ShowWindow(std::move(header), std::move(body));
    SetActive(spinner, true);
}

void PopupControl::HideProcessing() {
    // A resize still waiting for the end of the frame is dropped with the window it was meant for.
    if (_fit) stop_routine(_fit);
    _fit = {};
    SetActive(black_bg, false);
    SetActive(popup_window, false);
    SetActive(spinner, false);
}

void PopupControl::ShowProcessingResultMessage(std::string header, std::string body,
                                               std::string okay_text,
                                               std::function<void()> on_okay) {
    SetActive(spinner, false);
    SetActive(yes_no_buttons, false);
    ShowWindow(std::move(header), std::move(body));
    SetText(ok_text, std::move(okay_text));
    // Replaces whatever an earlier message stored, also with nothing, so an old action cannot run
    // from this button.
    on_okay_pressed = std::move(on_okay);
    SetActive(ok_button, true);
    if (ok_button) ok_button->focus();
}

void PopupControl::ShowProcessingResultYesNo(std::string header, std::string body,
                                             std::function<void()> on_yes,
                                             std::function<void()> on_no,
                                             std::string yes_text_value,
                                             std::string no_text_value) {
    SetActive(spinner, false);
    SetActive(ok_button, false);
    ShowWindow(std::move(header), std::move(body));
    SetText(yes_text, std::move(yes_text_value));
    SetText(no_text, std::move(no_text_value));
    on_yes_pressed = std::move(on_yes);
    on_no_pressed = std::move(on_no);
    SetActive(yes_no_buttons, true);
    if (yes_button) yes_button->focus();
}

void PopupControl::HideProcessingResultMessage() {
    _showingTerms = false;
    SetActive(black_bg, false);
    SetActive(popup_window, false);
    SetActive(ok_button, false);
    SetActive(yes_no_buttons, false);
}

void PopupControl::PlayClick() {
    if (scene()) AutoDestroySfx::PlayOneShot(*scene(), sfx_interface2, 1.0f, 1.0f);
}

void PopupControl::PressOkayOnProcessingResultMessage() {
    // Hiding comes before the action: the action may show another popup, and hiding afterwards
    // would close that one.
    HideProcessingResultMessage();
    PlayClick();
    if (_countingHeaderTaps) {
        _countingHeaderTaps = false;
        const std::optional<int> needed = hw::Settings::GetInt("debug_tap_count");
        // The count must match exactly, so one press too many fails as well, and without the
        // setting nothing unlocks.
        const bool unlocked = needed && _headerTaps == *needed;
        _headerTaps = 0;
        // Moved out and cleared whether or not the count matched, so the callback serves this one
        // message only.
        std::function<void()> open = std::move(_openDebugPage);
        _openDebugPage = nullptr;
        if (unlocked) {
            hw::log::info("Debug mode unlocked");
            Prefs().SetInt("debug_enabled", 1);
            Prefs().Save();
            if (open) open();
        }
    }
    RunAction(on_okay_pressed);
}

void PopupControl::PressYesOnProcessingResultMessage() {
    HideProcessingResultMessage();
    PlayClick();
    // The other answer is dropped before the chosen one runs. If the action opens a new question,
    // that question's own callbacks are then left untouched.
    on_no_pressed = nullptr;
    RunAction(on_yes_pressed);
}

void PopupControl::PressNoOnProcessingResultMessage() {
    HideProcessingResultMessage();
    PlayClick();
    on_yes_pressed = nullptr;
    RunAction(on_no_pressed);
}

void PopupControl::PressedPopupHeader() {
    if (_countingHeaderTaps) _headerTaps++;
}

void PopupControl::ShowDebugModeUnavailable(std::function<void()> open_debug_page) {
    ShowProcessingResultMessage(
        TranslationControl::TranslatePersistent("Error"),
        TranslationControl::TranslatePersistent("Debug Mode is not available"),
        TranslationControl::TranslatePersistent("OKAY"), nullptr);
    // Counting begins anew with each such message and lasts until OKAY is pressed; header presses
    // at other times are ignored.
    _headerTaps = 0;
    _countingHeaderTaps = true;
    _openDebugPage = std::move(open_debug_page);
}

void PopupControl::ShowAgeGateWindow() {
    // The loading window comes first because Init may go on to ask at once, and the question then
    // replaces it. Without a gate nothing would ever close it, hence the HideProcessing below.
    ShowProcessing(TranslationControl::TranslatePersistent("Loading"),
                   TranslationControl::TranslatePersistent("Please Wait"));
    if (AgeGate* gate = AgeGate::Instance) {
        gate->Init();
    } else {
        hw::log::warning("No age gate in this scene");
        HideProcessing();
    }
}

void PopupControl::SharedUnlockVibrate() {
    VibrationManager::TriggerHaptic(HapticType::Soft);
}

// Returns false only when the current version is already accepted. A stored version 1 with
// terms_version at 2 shows the notice again, and so does an age answer without accepted terms, as
// when a player left before confirming.
bool PopupControl::TryShowTermsAndConditionsOnStartup() {
    const int accepted = Prefs().GetInt("terms_accepted");
    if (accepted != 0 || Prefs().HasKey("age_gate")) {
        if (accepted == terms_version) return false;
        ActuallyShowTermsAndConditions();
        return true;
    }
    // A new player meets the age question first, which records the terms.
    return true;
}

void PopupControl::ActuallyShowTermsAndConditions() {
    const std::string first_line = TranslationControl::TranslatePersistent(
        "We've updated our Terms & Conditions / Privacy Policy");
    std::string main_text;
    // Depends on the stored age answer, so PressNo saves it before calling here. The guardian text
    // names the stored minimum age instead of 13.
    if (Prefs().GetString("age_gate") == "is_child") {
        main_text = ReplaceAll(
            TranslationControl::TranslatePersistent(
                "Because you’re under 13, a parent or guardian must agree the new "
                "<link><b><u>Terms & Conditions</u></b></link> and <link><b><u>Privacy "
                "Policy</u></b></link> on your behalf for you to keep using the game. Please "
                "have them press 'Continue' to confirm acceptance and proceed."),
            "13", std::to_string(Prefs().GetInt("age_gate_min_age")));
    } else {
        main_text = TranslationControl::TranslatePersistent(
            "To continue using the game, you must agree to the new <link><b><u>Terms & "
            "Conditions</u></b></link> and affirm you have reviewed our new "
            "<link><b><u>Privacy Policy</u></b></link>. Please press 'Continue' to acknowledge "
            "and proceed.");
    }
    const std::string page = hw::Settings::Get("privacy_policy_url").value_or("");
    // The translations carry bare <link> tags, and the page address is put into each one here.
    // LinkOpener later gets it back as the link's id. The closing </link> does not match and stays
    // as it is.
    main_text = ReplaceAll(std::move(main_text), "<link>", "<link=\"" + page + "\">");
    ShowProcessingResultMessage(
        TranslationControl::TranslatePersistent("UPDATE"), first_line + "\n\n" + main_text,
        TranslationControl::TranslatePersistent("CONTINUE"), &PopupControl::WriteAcceptedTerms);
    // Has to follow the call above, because ShowWindow clears the flag.
    _showingTerms = true;
}

void PopupControl::WriteAcceptedTerms() {
    // Stores the version number rather than a plain yes, so raising terms_version makes the
    // start-up check ask again.
    Prefs().SetInt("terms_accepted", terms_version);
    Prefs().SetString(AcceptDateKey(terms_version), LocalDateTimeText());
    Prefs().Save();
}

bool PopupControl::IsShowing() const {
    return IsActive(popup_window);
}

bool PopupControl::IsBusy() const {
    return IsShowing() && spinner && spinner->active_self();
}

bool PopupControl::IsMessage() const {
    return IsShowing() && IsActive(ok_button);
}

bool PopupControl::IsQuestion() const {
    return IsShowing() && yes_no_buttons && yes_no_buttons->active_self();
}

void PopupControl::FitWindowLater() {
    // Only one resize is pending at a time: a second window in the same frame cancels the first
    // one's and starts its own.
    if (_fit) stop_routine(_fit);
    _fit = start_routine(FitWindow());
}

hw::Routine PopupControl::FitWindow() {
    // Waits so that the height is read after the new text has had its frame to be laid out.
    co_await hw::end_of_frame();
    // The handle is emptied as soon as the routine resumes, so later calls do not try to stop a
    // routine that has moved on.
    _fit = {};
    if (!body_text || !popup_window) co_return;
    const float h = body_text->rendered_height();
    // A height under 10 leaves the window and text sizes as they were.
    if (h < 10.0f) co_return;
    // The window gets 200 more than its text: a text height of 240 gives a window of 440, while
    // the text area itself is set to 240.
    if (auto* window = popup_window->game_object().get_component<hw::RectTransform>())
        window->set_height(h + 200.0f);
    char number[32] = {};
    // to_chars writes no terminating zero, so the string is built from the start of the buffer to
    // written.ptr.
    const auto written = std::to_chars(number, number + sizeof number, h);
    hw::log::info("renderedHeight=" + std::string(number, written.ptr));
    if (auto* body = body_text->game_object().get_component<hw::RectTransform>())
        body->set_height(h);
}
