/*
 * Plays the shop without a user. update() looks at which popup is open and presses one button for
 * it, then waits out a pause before it looks again. Whether it says yes or no rests on three
 * things: rolls enough for another box, something left to unlock, and no failed purchase so far.
 * Once buying is over and no popup is open, Leave() writes the optional report and presses the
 * begin button.
 */
#include "game/shop/shop_autopilot.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/player_prefs.h"
#include "game/consent/popup_control.h"
#include "game/cosmetics/skins_control.h"
#include "game/frontend/launch_options.h"
#include "game/shop/shop_control.h"
#include "game/shop/shop_popup_control.h"
#include "game/shop/upgrade_nib.h"

namespace {
// Long enough to watch a box open in a windowed run, short against a level.
constexpr double kPause = 0.6;
}  // namespace

void ShopAutopilot::update() {
    ShopControl* shop = ShopControl::Instance;
    ShopPopupControl* popup = ShopPopupControl::Instance;
    if (!shop || !popup) return;
    if (PopupControl* notice = PopupControl::Instance; notice && notice->IsShowing()) return;
    // The clock stands still while the shop or its popup is missing or a notice is showing, so a
    // notice that closes is not followed by an early press.
    waited_ += hw::Time::delta_time();
    if (waited_ < kPause) return;
    waited_ = 0;
    // A purchase that cannot be saved is not tried again and again: the shop is left instead.
    const bool can_buy = !purchase_failed_ && ShopControl::HasEnoughForMoreLootBoxes() &&
                         !SkinsControl::EverythingUnlocked();
    switch (popup->curr_popup_context) {
        case popup_context::none:
            if (can_buy)
                popup->PressOpenLootBox();
            else
                Leave();
            return;
        case popup_context::loot_box_ask:
            if (can_buy)
                popup->PressYesOnPopup();
            else
                popup->PressNoOnPopup();
            return;
        case popup_context::loot_box_open:
            if (popup->can_open_loot_box) {
                const int rolls = hw::PlayerPrefs::Instance().GetInt("total_hoard");
                popup->TapOpenLootBox();
                // The total is read before and after the tap. If it is the same, say 250 and 250,
                // nothing was charged: no box is recorded, and can_buy turns false at the next
                // look.
                purchase_failed_ = hw::PlayerPrefs::Instance().GetInt("total_hoard") == rolls;
                if (!purchase_failed_ && popup->loot_nib)
                    bought_.push_back(popup->loot_nib->BaseKey() + " variant " +
                                      std::to_string(popup->loot_nib->VariantId()));
                return;
            }
            // Nothing to tap yet and no buttons to answer: come back after another pause.
            if (!popup->yes_no_buttons || !popup->yes_no_buttons->active_self()) return;
            if (can_buy)
                popup->PressYesOnPopup();
            else
                popup->PressNoOnPopup();
            return;
        case popup_context::message:
        case popup_context::direct_unlock_success:
            popup->PressOkayOnPopup();
            return;
        case popup_context::direct_unlock:
            popup->PressNoOnPopup();
            return;
    }
}

void ShopAutopilot::Leave() {
    // Pressed again if a reminder comes up first: the popup's NO THANKS then goes on.
    if (!reported_ && LaunchOptions::Current().report) {
        nlohmann::json j;
        j["shop"] = {{"boxes_opened", bought_.size()},
                     {"bought", bought_},
                     {"total_hoard", hw::PlayerPrefs::Instance().GetInt("total_hoard")},
                     {"total_hoard_gold", hw::PlayerPrefs::Instance().GetInt("total_hoard_gold")}};
        std::fputs((j.dump() + "\n").c_str(), stdout);
        // Piped output is buffered in blocks, so the line is pushed out before the shop is left.
        std::fflush(stdout);
    }
    // Set even when no report was asked for, and ahead of PressBegin(), so a second pass through
    // here prints nothing more.
    reported_ = true;
    if (ShopControl* shop = ShopControl::Instance) shop->PressBegin();
}
