/*
 * Declares the popup component, one object that shows one view at a time over the shop. The Show
 * methods and PressOpenLootBox open a view, and the Press and Tap methods answer the player's
 * input. Between the two lie the context, the stored button callbacks and the details of the item
 * on offer. Leaving a view runs the callback of the button pressed, after the popup has closed.
 */
#pragma once
#include <functional>
#include <glm/vec4.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace hw {
class Animation;
class Button;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace hw
class UpgradeNib;

// Each value but none has its own case in HideElements, which lists the parts to switch off. A new
// view needs a value here and a case there.
enum class popup_context {
    none,
    loot_box_ask,
    loot_box_open,
    message,
    direct_unlock,
    direct_unlock_success
};

// The shop's popups: the mystery box offer, opening a box and showing what it held, instant
// unlock with golden rolls, and plain messages.
class ShopPopupControl : public hw::ComponentOf<ShopPopupControl>,
                         public hw::HasInstance<ShopPopupControl> {
public:
    hw::GameObject *popup = nullptr, *header = nullptr, *yes_no_buttons = nullptr,
                   *okay_button = nullptr, *loot_box_center = nullptr, *loot_box_open = nullptr,
                   *body = nullptr, *direct_unlock = nullptr, *direct_unlock_1nib = nullptr,
                   *direct_unlock_2nibs = nullptr, *direct_unlock_bottom = nullptr,
                   *direct_unlock_success = nullptr;
    hw::Text *text_header = nullptr, *text_yes = nullptr, *text_no = nullptr, *text_okay = nullptr,
             *text_loot_box = nullptr, *text_tap_to_open = nullptr, *body_text = nullptr,
             *text_instant_unlock_golden_rolls_header = nullptr,
             *text_instant_unlock_golden_rolls_count = nullptr, *instant_unlock_prices = nullptr,
             *text_instant_unlock_body = nullptr, *text_yes_on_instant_unlock = nullptr,
             *text_direct_unlock_close = nullptr;
    hw::CanvasGroup *yes_canvas_group = nullptr, *direct_unlock_canvas_group = nullptr;
    hw::Button *yes_button = nullptr, *no_button = nullptr, *okay_button_button = nullptr,
               *accept_button = nullptr, *loot_box_button = nullptr;
    hw::Animation *loot_box_anm = nullptr, *direct_unlock_success_anm = nullptr;
    UpgradeNib *loot_nib = nullptr, *instant_unlock_nib = nullptr, *instant_unlock_nib_B = nullptr,
               *instant_unlock_nib_C = nullptr, *instant_unlock_success_nib = nullptr;
    glm::vec4 loot_box_highlight_col{1.0f, 0.93f, 0.3f, 1.0f};

    // Also the test behind IsShowing: none means closed, so it must be set back whenever the popup
    // is hidden.
    popup_context curr_popup_context = popup_context::none;
    // Each is used at most once, as it is emptied before it runs. An empty one means that the
    // button has no further action.
    std::function<void()> on_press_yes, on_press_no, on_press_okay;
    // Guards against paying at the wrong moment: the first is set while a box waits for its tap,
    // the second once the price of an instant unlock is known.
    bool can_open_loot_box = false, can_unlock_now = false;
    std::string instant_unlock_base_key;
    // May be negative, which is treated as variant 0 when the item is priced and bought.
    int instant_unlock_variant = 0;
    std::string instant_unlock_prefix;
    // Filled in by the tile callback of the offer, and to be relied on only while can_unlock_now
    // is true.
    int instant_unlock_cost = 0;
    std::string instant_unlock_full_name;
    // When set, leaving the mystery box screens goes straight on to the game through
    // ShopControl::ContinueToGame.
    bool launch_game_on_exit_loot_box_screens = false;
    // Static, so it outlives the component; opening the mystery box offer clears it.
    static inline bool needs_to_show_loot_box_reminder = false;

    // Rich text tags that draw an icon inside a line: sprite 0 goes with ordinary rolls and sprite
    // 1, below, with golden ones.
    static std::string GetTPEmoji() { return "<sprite=\"emoji_sheet\" name=\"emoji_sheet_0\">"; }
    static std::string GetTPEmojiGold() {
        return "<sprite=\"emoji_sheet\" name=\"emoji_sheet_1\">";
    }

    void start() override;

    void PressOpenLootBox();
    void PressYesOnPopup();
    void PressNoOnPopup();
    void PressOkayOnPopup();
    void TapOpenLootBox();
    void PressInstantUnlockAccept();

    void ShowLootBoxPopup(const std::string& header_text, const std::string& no_button_text,
                          const std::string& text1, const std::string& text2,
                          std::function<void()> on_yes, std::function<void()> on_no);
    // The second item matters only when n_nibs_display is 2, hence the defaults.
    void ShowDirectUnlockPopup(int n_nibs_display, const std::string& base_key1, int variant1,
                               const std::string& prefix1, const std::string& base_key2 = "",
                               int variant2 = 0, const std::string& prefix2 = "");
    void ShowMessage(const std::string& message, std::function<void()> on_press_okay_);
    bool IsShowing() const { return curr_popup_context != popup_context::none; }

    // The back key: the no button where there is one, else okay.
    void PressBackKey();

    static void ResetStatics() { needs_to_show_loot_box_reminder = false; }

private:
    void HideElements();
    void Close();
    void OnExitLootBoxScreens();
    void OpenBox();
    hw::Routine AfterBoxOpened();
    hw::Routine AfterInstantUnlock();
    std::string PriceList() const;
    void Focus(hw::Button* b);
    void DimYes();
};
