/*
 * Looks at the popup on each update and presses at most one button; the age question goes first,
 * and the real buttons run the same actions as a player's press.
 */
#include "game/consent/consent_autopilot.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/consent/age_gate.h"
#include "game/consent/popup_control.h"

void ConsentAutopilot::update() {
    PopupControl* popup = PopupControl::Instance;
    AgeGate* gate = AgeGate::Instance;
    if (!popup) return;
    if (gate && gate->asking() && popup->IsQuestion() && popup->yes_button) {
        hw::log::info("Autopilot: YES to the age question");
        popup->yes_button->press();
    } else if (popup->IsTermsNotice() && popup->ok_button) {
        hw::log::info("Autopilot: accepting the terms");
        popup->ok_button->press();
    }
}
