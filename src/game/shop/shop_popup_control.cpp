/*
 * Runs the shop's popup as a small state machine in which curr_popup_context names the view on
 * show. Opening a view hides the parts of the old one, sets the context and switches on the new
 * parts. The buttons act through three stored callbacks, which are cleared or replaced whenever a
 * view opens. Payments go through ShopPurchase::Spend before anything is shown as won, and the
 * shop is then asked to redraw. Routines and tile callbacks check the context when they run, as
 * the player may have moved on by then.
 */
#include "game/shop/shop_popup_control.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/random.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/cosmetics/skins_control.h"
#include "game/frontend/audio_control_shop.h"
#include "game/frontend/translation_control.h"
#include "game/frontend/vibration_manager.h"
#include "game/shop/shop_control.h"
#include "game/shop/shop_purchase.h"
#include "game/shop/shop_view.h"
#include "game/shop/upgrade_nib.h"

using namespace shop_view;

namespace {

// A purchase is refused for want of rolls, or when it cannot be saved (an unwritable data
// folder): the player is told which, never "not enough" while holding enough.
std::string RefusalText(const char* currency, int cost, std::string not_enough) {
    // The balance is read after Spend has refused, and it tells the two causes apart. At a cost of
    // 400, a player holding 399 gets the not_enough text and one holding 400 is told that saving
    // failed.
    if (hw::PlayerPrefs::Instance().GetInt(currency) < cost) return not_enough;
    return T("Your purchase could not be saved, so nothing was spent.");
}

// Takes a pointer to a member, so callers can name a clip without holding the audio control. With
// no instance the sound is skipped and the popup carries on.
void Play(AudioControlShop::Clip AudioControlShop::*clip, float volume = 1, float pitch = 1) {
    if (AudioControlShop* audio = AudioControlShop::Instance)
        audio->PlayClipOneShot(audio->*clip, volume, pitch);
}

// The marker is 17 characters long, which is the count given to replace, so the two must change
// together. Only the first marker is replaced, and a text without one comes back as it was.
std::string ReplaceEmoji(std::string s, const std::string& emoji) {
    if (size_t at = s.find("[EMOJI_GOES_HERE]"); at != std::string::npos) s.replace(at, 17, emoji);
    return s;
}

// Gives null for a null tile instead of calling game_object() through it, so tiles can be listed
// together with plain scene objects.
hw::GameObject* ObjectOf(const UpgradeNib* nib) {
    return nib ? &nib->game_object() : nullptr;
}

// The inner text may carry tags of its own, such as the bold count in PressOpenLootBox.
std::string Highlight(glm::vec4 col, const std::string& inner) {
    return "<color=#" + ShopControl::HexRGB(col) + ">" + inner + "</color>";
}

void PlayClip(hw::Animation* anim, const char* clip) {
    if (!anim) return;
    anim->stop();
    anim->play(clip);
}

}  // namespace

// Everything starts hidden because HideElements later deals with the current view only; a part
// left on in the scene would stay on screen under other views.
void ShopPopupControl::start() {
    for (hw::GameObject* o :
         {popup, header, yes_no_buttons, okay_button, loot_box_center, loot_box_open,
          ObjectOf(loot_nib), body, direct_unlock, direct_unlock_1nib, direct_unlock_2nibs,
          direct_unlock_bottom, direct_unlock_success, ObjectOf(instant_unlock_success_nib)})
        SetActive(o, false);
}

// A button inside a hidden parent is passed over, so callers switch the parts on first and ask for
// focus last.
void ShopPopupControl::Focus(hw::Button* b) {
    if (b && b->game_object().active_in_hierarchy()) b->focus();
}

// Goes by curr_popup_context, so it has to run before the context changes; afterwards it would
// hide the new view's parts and leave the old ones showing. A part that a view switches on must be
// listed in that view's case. The popup root is not touched here, as Close hides it.
void ShopPopupControl::HideElements() {
    switch (curr_popup_context) {
        case popup_context::loot_box_ask:
            for (hw::GameObject* o : {header, yes_no_buttons, loot_box_center}) SetActive(o, false);
            break;
        case popup_context::loot_box_open:
            // The header and the buttons join this view only after the box has been opened, but
            // they have to go away with it all the same.
            for (hw::GameObject* o : {header, yes_no_buttons, loot_box_open, ObjectOf(loot_nib)})
                SetActive(o, false);
            break;
        case popup_context::message:
            for (hw::GameObject* o : {body, okay_button}) SetActive(o, false);
            break;
        case popup_context::direct_unlock:
            for (hw::GameObject* o : {header, direct_unlock, direct_unlock_bottom,
                                      direct_unlock_1nib, direct_unlock_2nibs, yes_no_buttons})
                SetActive(o, false);
            break;
        case popup_context::direct_unlock_success:
            for (hw::GameObject* o :
                 {header, direct_unlock_success, ObjectOf(instant_unlock_success_nib), okay_button})
                SetActive(o, false);
            break;
        case popup_context::none:
            break;
    }
}

// HideElements needs the old context, so the reset to none comes after it. Clearing the flags
// makes a late tap on the box or the accept button do nothing, and stopping the routines keeps a
// waiting one from bringing buttons back. The stored callbacks are left for the caller to run.
void ShopPopupControl::Close() {
    SetActive(popup, false);
    HideElements();
    curr_popup_context = popup_context::none;
    can_open_loot_box = false;
    can_unlock_now = false;
    stop_all_routines();
    Play(&AudioControlShop::sfx_interface2);
}

// Close runs before the callback, since afterwards it would shut any popup the callback had
// opened. std::exchange empties the member before the call, so a new on_press_no set by the
// callback is not wiped.
void ShopPopupControl::PressNoOnPopup() {
    if (!IsShowing()) return;
    Close();
    if (auto action = std::exchange(on_press_no, nullptr)) action();
}

// Keeps the same order as PressNoOnPopup. The callback may be OnExitLootBoxScreens, which can
// start the next level, so the popup is already closed by then.
void ShopPopupControl::PressOkayOnPopup() {
    if (!IsShowing()) return;
    Close();
    if (auto action = std::exchange(on_press_okay, nullptr)) action();
}

// A box still waiting for its tap holds the key back too, because OpenBox hides yes_no_buttons and
// AfterBoxOpened shows them again.
void ShopPopupControl::PressBackKey() {
    if (!IsShowing()) return;
    if (curr_popup_context == popup_context::message ||
        curr_popup_context == popup_context::direct_unlock_success) {
        // After an instant unlock the okay button comes 0.66 seconds late; until then the key is
        // ignored and the success view stays up.
        if (okay_button && okay_button->active_self()) PressOkayOnPopup();
        return;
    }
    // The box is opening: the buttons come in a moment.
    if (curr_popup_context == popup_context::loot_box_open && !yes_no_buttons->active_self())
        return;
    PressNoOnPopup();
}

void ShopPopupControl::PressOpenLootBox() {
    needs_to_show_loot_box_reminder = false;
    // The 999 in the translated text gives way to the price, so the English line begins "Use 400",
    // followed by the roll icon.
    std::string text1 =
        ReplaceEmoji(TranslationControl::ReplaceNumber(
                         T("Use 999 [EMOJI_GOES_HERE] to unlock a random equipment item?"),
                         std::to_string(ShopControl::loot_box_cost)),
                     GetTPEmoji());
    // Stays empty when the player cannot afford a box, and the offer then simply has no second
    // line.
    std::string text2;
    if (ShopControl::HasEnoughForMoreLootBoxes())
        text2 =
            "<i>" +
            TranslationControl::ReplaceNumber(
                T("You have enough for 999 mystery boxes."),
                Highlight(loot_box_highlight_col,
                          "<b>" + std::to_string(ShopControl::AffordableLootBoxes()) + "</b>")) +
            "</i>";
    // Both callbacks are null: PressYesOnPopup handles the mystery box views itself, and declining
    // the offer just closes the popup.
    ShowLootBoxPopup(T("Mystery Boxes"), "< " + T("BACK"), text1, text2, nullptr, nullptr);
    Play(&AudioControlShop::sfx_interface);
    Play(&AudioControlShop::sparkle, 0.5f, hw::Random::Range(0.9f, 1.1f));
}

// The fade is a hint and not a lock. PressYesOnPopup tests the same two conditions again and
// explains the refusal in a message.
void ShopPopupControl::DimYes() {
    if (yes_canvas_group)
        yes_canvas_group->alpha =
            SkinsControl::EverythingUnlocked() || !ShopControl::HasEnoughForMoreLootBoxes() ? 0.2f
                                                                                            : 1.0f;
}

void ShopPopupControl::ShowLootBoxPopup(const std::string& header_text,
                                        const std::string& no_button_text, const std::string& text1,
                                        const std::string& text2, std::function<void()> on_yes,
                                        std::function<void()> on_no) {
    SetActive(popup, true);
    HideElements();
    curr_popup_context = popup_context::loot_box_ask;
    for (hw::GameObject* o : {header, yes_no_buttons, loot_box_center}) SetActive(o, true);
    // The instant unlock view with two tiles switches this button off, so it has to be switched
    // back on here.
    SetActive(yes_button ? &yes_button->game_object() : nullptr, true);
    on_press_yes = std::move(on_yes);
    on_press_no = std::move(on_no);
    on_press_okay = nullptr;
    SetText(text_header, header_text);
    SetText(text_no, no_button_text);
    SetText(text_yes, T("OPEN"));
    SetText(text_loot_box, text1 + "\n" + text2);
    DimYes();
    Focus(yes_button);
}

// Serves both the first offer and OPEN ANOTHER after a win, as the two views share the yes button.
// No rolls are taken yet; payment waits for the tap on the box.
void ShopPopupControl::PressYesOnPopup() {
    if (curr_popup_context == popup_context::loot_box_ask ||
        curr_popup_context == popup_context::loot_box_open) {
        // Tested before the balance, so a player who owns everything and is short of rolls is told
        // that nothing is left, not to collect more.
        if (SkinsControl::EverythingUnlocked()) {
            HideElements();
            ShowMessage(T("Nothing else to unlock at this time - you've got it all!"),
                        [this] { OnExitLootBoxScreens(); });
        } else if (ShopControl::HasEnoughForMoreLootBoxes()) {
            OpenBox();
        } else {
            HideElements();
            ShowMessage(ReplaceEmoji(T("Not enough Rolls [EMOJI_GOES_HERE]!"), GetTPEmoji()),
                        [this] { OnExitLootBoxScreens(); });
        }
    }
    if (auto action = std::exchange(on_press_yes, nullptr)) action();
}

void ShopPopupControl::OpenBox() {
    HideElements();
    // When another box is opened, AfterBoxOpened may still be waiting for the last opening clip to
    // end. Its context check would not stop it, as the context is loot_box_open again, so it is
    // stopped here before it can play the idle loop over the new box.
    stop_all_routines();
    curr_popup_context = popup_context::loot_box_open;
    SetActive(loot_box_open, true);
    SetText(text_tap_to_open, "<i>" + T("Tap to open") + "</i>");
    PlayClip(loot_box_anm, "loot-box-appear");
    // Lets a single tap through: TapOpenLootBox clears the flag whether the box is empty, the
    // payment is refused or the prize is won.
    can_open_loot_box = true;
    on_press_yes = on_press_no = on_press_okay = nullptr;
    Play(&AudioControlShop::mystery_box_appear);
    Focus(loot_box_button);
}

// Shared by the close button after a win and the okay button of the mystery box messages. Without
// the launch flag the player stays in the shop.
void ShopPopupControl::OnExitLootBoxScreens() {
    if (launch_game_on_exit_loot_box_screens)
        if (ShopControl* shop = ShopControl::Instance) shop->ContinueToGame();
}

// The prize is drawn before the payment because Spend takes the price and the items in one call.
// Nothing is shown as won until that call has succeeded.
void ShopPopupControl::TapOpenLootBox() {
    if (!can_open_loot_box || curr_popup_context != popup_context::loot_box_open) return;
    std::optional<LootEntry> won = SkinsControl::PickRandomToUnlock();
    std::vector<ShopPurchase::Item> items;
    // One win can cover several variants of an item, and each becomes an entry of its own: ids 2
    // and 5 give two items with the same key.
    if (won)
        for (int32_t id : won->variantIds) items.emplace_back(won->baseKey, id);
    // Nothing left that a box can give (rarities outside the table): keep the rolls.
    if (!won || items.empty()) {
        can_open_loot_box = false;
        HideElements();
        ShowMessage(T("The mystery boxes are empty for now. Your rolls are safe!"),
                    [this] { OnExitLootBoxScreens(); });
        return;
    }
    if (!ShopPurchase::Spend("total_hoard", ShopControl::loot_box_cost, items)) {
        can_open_loot_box = false;
        HideElements();
        ShowMessage(
            RefusalText("total_hoard", ShopControl::loot_box_cost,
                        ReplaceEmoji(T("Not enough Rolls [EMOJI_GOES_HERE]!"), GetTPEmoji())),
            [this] { OnExitLootBoxScreens(); });
        return;
    }
    PlayClip(loot_box_anm, "loot-box-open");
    Play(&AudioControlShop::mystery_box_unlock);
    VibrationManager::TriggerHaptic(HapticType::Soft);
    can_open_loot_box = false;
    if (loot_nib) {
        SetActive(&loot_nib->game_object(), true);
        // The tile shows the first variant, even when the win holds more; the list cannot be empty
        // here, as items was checked above. The key is copied into the callback because won is a
        // local and may be gone when it runs.
        loot_nib->InitForSolo(
            won->baseKey, won->variantIds.front(), won->category, [this, key = won->baseKey] {
                if (curr_popup_context != popup_context::loot_box_open) return;
                const SkinsControl* skins = SkinsControl::Instance;
                const SkinMeta* meta = skins ? skins->MetaFor(key) : nullptr;
                SetActive(header, true);
                SetText(text_header,
                        T("Unlocked:") + " " +
                            Highlight(loot_box_highlight_col, meta ? meta->FullName : key));
            });
    }
    // The balance has just gone down, which changes both the totals and the number of boxes the
    // player can afford.
    if (ShopControl* shop = ShopControl::Instance) {
        shop->RedrawRollTotals();
        shop->RedrawLootBoxCount();
    }
    start_routine(AfterBoxOpened());
}

// Gives the opening clip half a second to itself before the buttons appear.
hw::Routine ShopPopupControl::AfterBoxOpened() {
    co_await hw::wait_seconds(0.5);
    if (curr_popup_context != popup_context::loot_box_open) co_return;
    SetActive(yes_no_buttons, true);
    SetActive(yes_button ? &yes_button->game_object() : nullptr, true);
    SetText(text_no, T("CLOSE"));
    // OpenBox cleared the callbacks, so the no button, now captioned CLOSE, gets its exit action
    // here.
    on_press_no = [this] { OnExitLootBoxScreens(); };
    SetText(text_yes, T("OPEN ANOTHER") + "\n(" + std::to_string(ShopControl::loot_box_cost) +
                          GetTPEmoji() + ")");
    // Worked out afresh, since the box just paid for may have left too few rolls for another or
    // been the last one.
    DimYes();
    on_press_yes = on_press_okay = nullptr;
    Focus(yes_button);
    // The idle loop takes over once the opening has played out.
    if (!loot_box_anm) co_return;
    co_await hw::wait_until([anim = loot_box_anm] { return !anim->is_playing("loot-box-open"); });
    // Checked again after the wait: OPEN ANOTHER can put up a message instead of a box, and
    // ShowMessage does not stop this routine.
    if (curr_popup_context == popup_context::loot_box_open)
        loot_box_anm->play("loot-box-open-idle");
}

// The costs come from the ShopControl constants, so the first line reads "Common item = 15" in
// English, followed by the gold icon. Without a shop instance the rarity words are white.
std::string ShopPopupControl::PriceList() const {
    const ShopControl* shop = ShopControl::Instance;
    struct Line {
        const char *english, *rarity;
        int cost;
    };
    // translate-keys: shop column 1
    const Line lines[] = {{"Common item", "Common", ShopControl::common_cost},
                          {"Rare item", "Rare", ShopControl::rare_cost},
                          {"Ultra Rare item", "Ultra Rare", ShopControl::ultra_rare_cost},
                          {"Epic item", "Epic", ShopControl::epic_cost},
                          {"Legendary item", "Legendary", ShopControl::legendary_cost}};
    std::string out = "<b>" + T("Prices:") + "</b>\n";
    for (size_t i = 0; i < std::size(lines); i++) {
        std::string line = T(lines[i].english);
        const std::string word = T(lines[i].rarity);
        const glm::vec4 col =
            shop ? shop->RarityColour(lines[i].rarity, {1, 1, 1, 1}) : glm::vec4(1, 1, 1, 1);
        // Colours only the rarity word within the translated line. If a language writes the word
        // differently there than on its own, nothing is found and the line stays plain.
        if (size_t at = line.find(word); at != std::string::npos)
            line.replace(at, word.size(), Highlight(col, word));
        out += line + " = " + std::to_string(lines[i].cost) + GetTPEmojiGold();
        if (i + 1 < std::size(lines)) out += "\n";
    }
    return out;
}

void ShopPopupControl::ShowDirectUnlockPopup(int n_nibs_display, const std::string& base_key1,
                                             int variant1, const std::string& prefix1,
                                             const std::string& base_key2, int variant2,
                                             const std::string& prefix2) {
    // Kept in members because the tile callback and PressInstantUnlockAccept need the item after
    // this call has returned.
    instant_unlock_base_key = base_key1;
    instant_unlock_variant = variant1;
    instant_unlock_prefix = prefix1;
    SetActive(popup, true);
    HideElements();
    curr_popup_context = popup_context::direct_unlock;
    on_press_yes = on_press_no = on_press_okay = nullptr;
    // Stays false until the tile callback has set the price, so a cost left over from an earlier
    // item cannot be charged for this one.
    can_unlock_now = false;
    SetActive(header, true);
    SetActive(direct_unlock, true);
    SetText(text_header, T("Instant Unlock"));
    SetText(text_instant_unlock_golden_rolls_header, T("Your Golden Rolls:"));
    SetText(text_instant_unlock_golden_rolls_count,
            std::to_string(Prefs().GetInt("total_hoard_gold")));
    SetText(instant_unlock_prices, PriceList());
    // Clears the text of an earlier item, which would otherwise show until the callback fills in
    // the new one.
    SetText(text_instant_unlock_body, "");
    Play(&AudioControlShop::sfx_interface);
    Play(&AudioControlShop::sparkle, 0.5f, hw::Random::Range(0.9f, 1.1f));
    // With two tiles the view only introduces the feature: there is a close button and no price,
    // and can_unlock_now stays false. Any other count offers base_key1 for sale.
    if (n_nibs_display == 2) {
        SetActive(direct_unlock_2nibs, true);
        SetActive(yes_no_buttons, true);
        SetActive(yes_button ? &yes_button->game_object() : nullptr, false);
        SetText(text_no, T("CLOSE"));
        if (instant_unlock_nib_B)
            instant_unlock_nib_B->InitForSolo(base_key1, variant1, prefix1, nullptr);
        if (instant_unlock_nib_C)
            instant_unlock_nib_C->InitForSolo(base_key2, variant2, prefix2, nullptr);
        SetText(text_instant_unlock_body,
                ReplaceEmoji(T("Mystery Boxes too slow? Use Golden Rolls [EMOJI_GOES_HERE] to "
                               "unlock a specific item instantly!"),
                             GetTPEmojiGold()));
        Focus(no_button);
        return;
    }
    SetActive(direct_unlock_1nib, true);
    SetActive(direct_unlock_bottom, true);
    SetText(text_yes_on_instant_unlock, "...");
    SetText(text_direct_unlock_close, T("CLOSE"));
    if (direct_unlock_canvas_group) direct_unlock_canvas_group->alpha = 0.25f;
    // Without the tile there is no callback, so the button keeps its dots and its fade, and
    // accepting does nothing.
    if (!instant_unlock_nib) return;
    instant_unlock_nib->InitForSolo(base_key1, variant1, prefix1, [this] {
        if (curr_popup_context != popup_context::direct_unlock) return;
        const SkinsControl* skins = SkinsControl::Instance;
        const SkinMeta* meta = skins ? skins->MetaFor(instant_unlock_base_key) : nullptr;
        std::string rarity = meta ? meta->Rarity : "";
        std::string name = meta ? meta->FullName : instant_unlock_base_key;
        if (meta && !meta->Variants.empty()) {
            // A negative variant counts as the first one, just as it does when the purchase is
            // made.
            const auto v = static_cast<size_t>(std::max(0, instant_unlock_variant));
            if (v < meta->Variants.size()) {
                // The variant's own rarity sets the price, not the item's. A variant without one
                // gives an empty string, which is outside the price table.
                rarity = meta->Variants[v].Rarity.value_or("");
                const std::string vname = meta->Variants[v].Name.value_or("");
                if (!vname.empty()) name += " (" + vname + ")";
            } else {
                name += " ()";
            }
        }
        instant_unlock_cost = ShopControl::InstantUnlockCost(rarity);
        instant_unlock_full_name = name;
        const std::string cost = std::to_string(instant_unlock_cost);
        SetText(text_yes_on_instant_unlock,
                T("UNLOCK NOW") + "\n(" + cost + GetTPEmojiGold() + ")");
        std::string body_line = ReplaceEmoji(
            TranslationControl::ReplaceNumber(
                T("Use 999 Gold Rolls [EMOJI_GOES_HERE] to unlock [ITEM_NAME]?"), cost),
            GetTPEmojiGold());
        if (size_t at = body_line.find("[ITEM_NAME]"); at != std::string::npos)
            body_line.replace(at, 11, "<color=#FFF269><b>" + name + "</b></color>");
        SetText(text_instant_unlock_body, body_line);
        // Holding exactly the price is enough: 40 golden rolls leave the button bright for a
        // legendary item at 40.
        if (direct_unlock_canvas_group)
            direct_unlock_canvas_group->alpha =
                Prefs().GetInt("total_hoard_gold") < instant_unlock_cost ? 0.25f : 1.0f;
        can_unlock_now = true;
        Focus(accept_button);
    });
}

void ShopPopupControl::PressInstantUnlockAccept() {
    if (!can_unlock_now || curr_popup_context != popup_context::direct_unlock) return;
    // Hides the offer while the context is still direct_unlock, because the success path below
    // sets the new context by hand.
    HideElements();
    if (Prefs().GetInt("total_hoard_gold") < instant_unlock_cost) {
        ShowMessage(ReplaceEmoji(T("Not enough Golden Rolls [EMOJI_GOES_HERE]!"), GetTPEmojiGold()),
                    nullptr);
        return;
    }
    const int32_t variant = std::max(0, instant_unlock_variant);
    std::vector<ShopPurchase::Item> items{{instant_unlock_base_key, variant}};
    // Some variants are won together as one loot entry. If the chosen one belongs to such an
    // entry, its companions join the purchase at no extra cost: with ids 1, 2 and 3 and variant 2
    // chosen, items holds 2, 1 and 3. Entries with a single variant add nothing, and the search
    // ends at the first match.
    for (const LootEntry& e : SkinsControl::AllLootEntries()) {
        if (e.baseKey != instant_unlock_base_key || e.variantIds.size() < 2 ||
            std::find(e.variantIds.begin(), e.variantIds.end(), variant) == e.variantIds.end())
            continue;
        for (int32_t id : e.variantIds)
            if (id != variant) items.emplace_back(e.baseKey, id);
        break;
    }
    if (!ShopPurchase::Spend("total_hoard_gold", instant_unlock_cost, items)) {
        ShowMessage(RefusalText("total_hoard_gold", instant_unlock_cost,
                                ReplaceEmoji(T("Not enough Golden Rolls [EMOJI_GOES_HERE]!"),
                                             GetTPEmojiGold())),
                    nullptr);
        return;
    }
    curr_popup_context = popup_context::direct_unlock_success;
    SetActive(header, true);
    SetActive(direct_unlock_success, true);
    SetText(text_header, T("Unlocked:"));
    SetText(text_okay, T("OKAY"));
    // With no callback set, okay just closes the popup.
    on_press_yes = on_press_no = on_press_okay = nullptr;
    can_unlock_now = false;
    if (instant_unlock_success_nib) {
        SetActive(&instant_unlock_success_nib->game_object(), true);
        instant_unlock_success_nib->InitForSolo(
            instant_unlock_base_key, instant_unlock_variant, instant_unlock_prefix, [this] {
                // The name was put together by the tile callback in ShowDirectUnlockPopup, variant
                // name included.
                if (curr_popup_context == popup_context::direct_unlock_success)
                    SetText(text_header, T("Unlocked:") + " <color=#FFF986>" +
                                             instant_unlock_full_name + "</color>");
            });
    }
    // The selected tile may show the item just bought, so it is redrawn along with the totals.
    if (ShopControl* shop = ShopControl::Instance) {
        shop->RedrawRollTotals();
        shop->RedrawSelectedNib();
    }
    PlayClip(direct_unlock_success_anm, "instant_unlock_success");
    Play(&AudioControlShop::mystery_box_unlock);
    VibrationManager::TriggerHaptic(HapticType::Soft);
    start_routine(AfterInstantUnlock());
}

// The success view has no button until this wait is over. The context is checked before okay is
// switched on, so it cannot turn up in another view.
hw::Routine ShopPopupControl::AfterInstantUnlock() {
    co_await hw::wait_seconds(0.66);
    if (curr_popup_context != popup_context::direct_unlock_success) co_return;
    SetActive(okay_button, true);
    if (direct_unlock_success_anm) direct_unlock_success_anm->play("instant_unlock_success_idle");
    Focus(okay_button_button);
}

// Can replace whichever view is open, since HideElements works from the context still in force.
// Running routines are not stopped; they end at their own context checks.
void ShopPopupControl::ShowMessage(const std::string& message,
                                   std::function<void()> on_press_okay_) {
    SetActive(popup, true);
    HideElements();
    curr_popup_context = popup_context::message;
    SetActive(body, true);
    SetActive(okay_button, true);
    SetText(body_text, message);
    SetText(text_okay, T("OKAY"));
    on_press_yes = on_press_no = nullptr;
    on_press_okay = std::move(on_press_okay_);
    Focus(okay_button_button);
}
