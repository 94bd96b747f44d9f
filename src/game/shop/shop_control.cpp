/*
 * Runs the shop: a resume screen, lists of items by category, and lists of the variants of one
 * item. PressUpgrade() loads a category in a routine and fills the scroller, OpenVariantList()
 * puts the current list on a stack, and PressBack() takes it off again or returns to the resume
 * screen. The loadout lives in PlayerPrefs; a preview changes the model alone, so redrawing from
 * the prefs undoes it. The selection is kept as key, variant and lock state beside the tile
 * pointer, because a tile can be destroyed while its item stays selected.
 */
#include "game/shop/shop_control.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "engine/render/effect_renderers.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text/text_case.h"
#include "game/cosmetics/human_model.h"
#include "game/cosmetics/item_screenshot_taker.h"
#include "game/cosmetics/skins_control.h"
#include "game/frontend/audio_control_shop.h"
#include "game/frontend/transitions_control.h"
#include "game/frontend/translation_control.h"
#include "game/frontend/vibration_manager.h"
#include "game/level/dev_control.h"
#include "game/level/instructions_ctr.h"
#include "game/shop/shop_popup_control.h"
#include "game/shop/shop_purchase.h"
#include "game/shop/shop_view.h"
#include "game/shop/upgrade_nib.h"
#include "game/shop/upgrade_scroller.h"
#include "game/visuals/color_scheme_generator.h"

using namespace shop_view;

namespace {

// Moves x and leaves y alone. A null object or one without a RectTransform is skipped, so callers
// need not check.
void PlaceX(hw::GameObject* o, float x) {
    if (!o) return;
    if (auto* rt = o->get_component<hw::RectTransform>()) rt->anchored_position.x = x;
}

// Takes a pointer to member, so the clip is read from the audio instance only after that instance
// is known to exist. Without one the call is silent.
void Play(AudioControlShop::Clip AudioControlShop::*clip, float volume = 1, float pitch = 1) {
    if (AudioControlShop* audio = AudioControlShop::Instance)
        audio->PlayClipOneShot(audio->*clip, volume, pitch);
}

// The button string is what PressUpgrade() receives; the header is untranslated text that goes
// through T() when shown.
struct CategoryButton {
    std::string_view button, header;
    skin_category category;
};
// translate-keys: shop column 2
constexpr CategoryButton kButtons[] = {
    {"cart", "CARTS", skin_category::carts},
    {"emote", "EMOTES", skin_category::emotes},
    {"hair", "HAIR STYLES & HATS", skin_category::hair_styles},
    {"outfit", "OUTFITS", skin_category::outfits},
    {"eyes", "EYES", skin_category::eyes},
    {"mouth", "MOUTH", skin_category::mouth},
};

}  // namespace

// Writes two hex digits for red, green and blue and drops alpha. For example (1, 0.95, 0.4) gives
// 255, 242 and 102, hence FFF266.
std::string ShopControl::HexRGB(glm::vec4 c) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (float v : {c.r, c.g, c.b}) {
        // The clamp keeps the number within 0 to 255, so both digit lookups below stay inside the
        // sixteen characters.
        const int b = static_cast<int>(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Names must match exactly, case included. An unlisted one costs 9999 instead of coming out as
// free.
int ShopControl::InstantUnlockCost(std::string_view rarity) {
    if (rarity == "Common") return common_cost;
    if (rarity == "Rare") return rare_cost;
    if (rarity == "Ultra Rare") return ultra_rare_cost;
    if (rarity == "Epic") return epic_cost;
    if (rarity == "Legendary") return legendary_cost;
    return 9999;
}

// Uses the same five names as InstantUnlockCost(); a new rarity has to be added to both.
glm::vec4 ShopControl::RarityColour(std::string_view rarity, glm::vec4 fallback) const {
    if (rarity == "Common") return col_common;
    if (rarity == "Rare") return col_rare;
    if (rarity == "Ultra Rare") return col_ultra_rare;
    if (rarity == "Epic") return col_epic;
    if (rarity == "Legendary") return col_legendary;
    return fallback;
}

void ShopControl::start() {
    // Comes before the prefs are read below, so that anything it changes there is already in the
    // first drawing.
    ShopPurchase::FinishInterrupted();
    SetText(character_name_text, Prefs().GetString("name"));
    RedrawCurrentEquipped();
    SetActive(character_name_text ? &character_name_text->game_object() : nullptr, true);
    SetActive(rename_field ? &rename_field->game_object() : nullptr, false);
    SetActive(rename_accept, false);
    RedrawResumeScreen();
    Play(&AudioControlShop::wrestling_bell, 0.5f, 1.0f);
}

// ---- Resume screen ----

void ShopControl::RedrawResumeScreen() {
    PlaceX(widget_character, -267);
    SetActive(widget_stats, true);
    SetActive(widget_upgrade_buttons, true);
    SetScreenshots();
    SetActive(widget_scroller, false);
    SetActive(widget_upgrade_loading, false);
    SetActive(resume_button, true);
    SetActive(rename_button, true);
    SetActive(back_equip_buttons, false);
    // The selection has to go before the equip button is refreshed, as that button is drawn from
    // selected_baseKey.
    ClearSelection();
    RefreshEquipButtonState();
    RedrawRollTotals();
    RedrawResumeScreenTexts();
    // The two tests are complements: up to level 2 the menu button is hidden and the resume button
    // sits at 0; from level 3 on the menu button shows and the resume button moves to 39.
    const int level = Prefs().GetInt("curr_level");
    SetActive(button_home, level > 2);
    PlaceX(button_resume, level < 3 ? 0.0f : 39.0f);
    if (begin_button) begin_button->focus();
}

void ShopControl::RedrawRollTotals() {
    SetText(text_rolls_collected, std::to_string(Prefs().GetInt("total_hoard")));
    SetText(text_gold_rolls, std::to_string(Prefs().GetInt("total_hoard_gold")));
}

// Touches labels only, so a language change can call it without asking for new icons or moving the
// focus.
void ShopControl::RedrawResumeScreenTexts() {
    SetText(text_rolls_header, T("Rolls Collected:"));
    SetText(text_gold_rolls_header,
            T("Golden Rolls") + " <sprite=\"emoji_sheet\" name=\"emoji_sheet_2\">");
    SetText(text_upgrade_header, T("UPGRADE WARRIOR"));
    SetText(text_hair, T("HAIR / HAT"));
    SetText(text_outfit, T("OUTFIT"));
    SetText(text_eyes, T("EYES"));
    SetText(text_mouth, T("MOUTH"));
    SetText(text_emote, T("EMOTE"));
    SetText(text_cart, T("CART"));
    SetText(text_resume, T(continue_button_str) + " >");
    RedrawLootBoxCount();
    SetText(text_rename, T("RENAME"));
    SetText(text_rename_accept, T("OK"));
    SetText(text_home, T("MENU"));
}

// Fills the six loadout icons. Each icon is hidden behind its spinner first and comes back when
// its picture arrives; without a picture taker or a saved key none is requested and the icon stays
// hidden.
void ShopControl::SetScreenshots() {
    struct Icon {
        hw::Image* image;
        const char *key, *folder, *variant_key;
    };
    const Icon icons[] = {{img_hair_icon, "hair", "Hair", "hair_variant"},
                          {img_outfit_icon, "body", "Bodies", "body_variant"},
                          {img_eyes_icon, "eyes", "Eyes", "eyes_variant"},
                          {img_mouth_icon, "mouth", "Mouths", "mouth_variant"},
                          {img_cart_icon, "cart", "Carts", "cart_variant"},
                          {img_emote_icon, "emote", "Emotes", "emote_variant"}};
    for (const Icon& icon : icons) {
        if (!icon.image) continue;
        hw::GameObject& o = icon.image->game_object();
        o.set_active(false);
        hw::GameObject* spin = o.parent() ? o.parent()->find("spinner") : nullptr;
        SetActive(spin, true);
        ItemScreenshotTaker* taker = ItemScreenshotTaker::Instance;
        const std::string key = Prefs().GetString(icon.key);
        if (!taker || key.empty()) continue;
        // The callback may run long after this loop. This weak handle tells it whether the icon's
        // object still exists, and it is tested before the image or the spinner is touched.
        std::weak_ptr<const void> alive = o.life();
        // The picture belongs to the icon: it lives as long as the icon's holder below.
        auto holder = std::make_shared<ItemPicturePtr>();
        taker->RequestScreenshot(
            key, icon.folder,
            [alive, image = icon.image, spin, holder, this](ItemPicturePtr picture) {
                if (alive.expired() || !picture) return;
                *holder = std::move(picture);
                // The image refers to the picture by name, so something must keep the picture
                // itself alive. The map entry on the next line does that, and it replaces the
                // icon's earlier picture only after the sprite has switched to the new one.
                image->sprite = (*holder)->sprite_name();
                icon_pictures_[image] = holder;
                image->game_object().set_active(true);
                SetActive(spin, false);
            },
            Prefs().GetInt(icon.variant_key), &o);
    }
}

// Whole boxes only, as integer division drops the rest: if a box cost 100, 250 rolls would give 2
// and 99 would give 0.
int ShopControl::AffordableLootBoxes() {
    return Prefs().GetInt("total_hoard") / loot_box_cost;
}

bool ShopControl::HasEnoughForMoreLootBoxes() {
    return AffordableLootBoxes() >= 1;
}

void ShopControl::RedrawLootBoxCount() {
    std::string s = T("OPEN MYSTERY BOXES");
    const int n = AffordableLootBoxes();
    // With no affordable box the label stands without a number. Otherwise the count is added in
    // the popup's highlight colour, or in a fixed yellow if there is no popup.
    if (n >= 1) {
        const ShopPopupControl* popup = ShopPopupControl::Instance;
        const glm::vec4 col = popup ? popup->loot_box_highlight_col : glm::vec4(1, 0.95f, 0.4f, 1);
        s += " <color=#" + HexRGB(col) + ">(" + std::to_string(n) + ")</color>";
    }
    SetText(text_loot_boxes, s);
}

// Leaves for the game, with one possible stop on the way. If a reminder is due and a box is
// affordable, a popup opens and ContinueToGame() is handed over as its callback; otherwise the
// game follows at once. The button's click animation belongs to the path where no reminder was
// due.
void ShopControl::PressBegin() {
    ShopPopupControl* popup = ShopPopupControl::Instance;
    if (ShopPopupControl::needs_to_show_loot_box_reminder) {
        // Cleared before the popup opens, so the next press goes straight on instead of showing
        // the reminder again.
        ShopPopupControl::needs_to_show_loot_box_reminder = false;
        if (HasEnoughForMoreLootBoxes() && popup) {
            const std::string hex = HexRGB(popup->loot_box_highlight_col);
            // The sentence is translated whole, with 999 and the bracketed marker in it, and the
            // real count and the emoji are put in afterwards. That way the translation key is the
            // same for every count.
            std::string line1 = T("You have enough [EMOJI_GOES_HERE] for 999 mystery boxes.");
            line1 = TranslationControl::ReplaceNumber(
                line1,
                "<color=#" + hex + "><b>" + std::to_string(AffordableLootBoxes()) + "</b></color>");
            // 17 is the length of the marker. A translation that lacks it is shown as it stands.
            if (size_t at = line1.find("[EMOJI_GOES_HERE]"); at != std::string::npos)
                line1.replace(at, 17, ShopPopupControl::GetTPEmoji());
            popup->launch_game_on_exit_loot_box_screens = true;
            popup->ShowLootBoxPopup(T("HOLD ON!"), T("NO THANKS"), line1,
                                    T("Would you like to open one before you continue?"), nullptr,
                                    [this] { ContinueToGame(); });
            return;
        }
        ContinueToGame();
        return;
    }
    if (play_now_anm) {
        play_now_anm->stop();
        play_now_anm->play("click_play_now");
    }
    ContinueToGame();
}

// Shares left_ with PressMenu(): whichever exit comes first wins, and later presses start no
// second scene change.
void ShopControl::ContinueToGame() {
    if (left_) return;
    left_ = true;
    DevControl::launched_from_menu = true;
    Play(&AudioControlShop::begin_game);
    VibrationManager::TriggerHaptic(HapticType::Soft);
    // Players who collect by hand and have not seen the instructions are sent there first. If the
    // build lacks that scene, the log says so and the level is loaded directly.
    if (Prefs().GetInt("auto_roll_collection") == 0 &&
        Prefs().GetInt("seen_manual_instructions") == 0) {
        if (hw::engine().has_scene("3-Instructions")) {
            instructions_ctr::showing_only_manual_instructions = true;
            TransitionsControl::Go("3-Instructions", 2.0f);
            return;
        }
        hw::log::info(
            "Manual collection without the instructions seen; this build has no instructions "
            "scene, so the level comes next");
    }
    TransitionsControl::Go("4-MainGame", 2.0f);
}

void ShopControl::PressMenu() {
    if (left_) return;
    left_ = true;
    Play(&AudioControlShop::sfx_interface2);
    TransitionsControl::Go("1-Menu", 1.0f);
}

// Swaps the name label for the input field. The field's object is switched on before it takes the
// focus and is activated.
void ShopControl::ClickRenameButton() {
    SetActive(character_name_text ? &character_name_text->game_object() : nullptr, false);
    SetActive(rename_accept, true);
    if (!rename_field) return;
    rename_field->game_object().set_active(true);
    // Filled without notifying, so putting in the saved name does not count as an edit.
    rename_field->set_text_without_notify(Prefs().GetString("name"));
    rename_field->focus();
    rename_field->activate();
}

void ShopControl::ClickRenameAccept() {
    if (rename_field) {
        Prefs().SetString("name", rename_field->text());
        Prefs().Save();
        rename_field->deactivate();
        rename_field->game_object().set_active(false);
    }
    SetActive(rename_accept, false);
    SetActive(character_name_text ? &character_name_text->game_object() : nullptr, true);
    // Read back from the prefs, so the label shows what was stored, also when there is no input
    // field.
    SetText(character_name_text, Prefs().GetString("name"));
}

// Opens the unlock popup for a fixed pair, an outfit and a mouth. The first argument is 2 for
// these two items, where PressEquip() passes 1 for a single one.
void ShopControl::ClickGoldenRollsText() {
    if (ShopPopupControl* popup = ShopPopupControl::Instance)
        popup->ShowDirectUnlockPopup(2, "body-tp-samurai", 3, "Bodies", "mouth-tp-respirator-fire",
                                     0, "Mouths");
}

void ShopControl::RedrawOnLanguageChange() {
    // The resume screen needs new labels only. In the lists the tiles carry translated text too,
    // so they are reloaded through RedrawAllNibs().
    if (curr_shop_context == shop_context::resume_screen) {
        RedrawResumeScreenTexts();
        return;
    }
    if (curr_shop_context == shop_context::category_list) {
        SetText(text_upgrade_list_header, T(upgrade_header_str));
        start_routine(DelayedRepositionHeaderRolls());
    }
    SetText(text_back, "< " + T("BACK"));
    RedrawAllNibs();
}

// ---- Item lists ----

void ShopControl::PressUpgrade(const std::string& button_str) {
    // loading_ is set while LoadCategory() is at work, so a press during a load is dropped instead
    // of starting a second one over the same lists.
    if (button_str == "rename" || loading_) return;
    Play(&AudioControlShop::sfx_interface);
    start_routine(LoadCategory(button_str));
}

// Takes the string by value, because the routine suspends and a reference could outlive the
// caller's string. It shows the loading widget, waits for the metadata, then sorts the keys and
// fills the scroller.
hw::Routine ShopControl::LoadCategory(std::string button_str) {
    const CategoryButton* b = nullptr;
    for (const CategoryButton& c : kButtons)
        if (c.button == button_str) b = &c;
    // Returns before loading_ is set, so an unknown button does not block later presses.
    if (!b) {
        hw::log::warning("No shop category \"" + hw::log::sanitize(button_str) + "\"");
        co_return;
    }
    loading_ = true;
    PlaceX(widget_character, -282);
    SetActive(widget_stats, false);
    SetActive(widget_upgrade_buttons, false);
    SetActive(resume_button, false);
    SetActive(rename_button, false);
    SetActive(widget_upgrade_loading, true);
    upgrade_header_str = std::string(b->header);
    curr_skin_category = b->category;
    curr_folder = std::string(SkinCategoryInfo(b->category)->folder);
    SetText(text_upgrade_list_header, T(upgrade_header_str));

    SkinsControl* skins = SkinsControl::Instance;
    const std::span<const std::string_view> items = ShopItemKeys(b->category);
    if (skins) {
        std::vector<hw::RoutineHandle> loads;
        for (std::string_view key : items)
            loads.push_back(
                skins->start_routine(skins->LoadSkinMetaData(SkinModelAddress(curr_folder, key))));
        // The loads were started together, and the wait ends once the cache has an entry for each
        // key of the category. The sorting below needs that metadata to see variants and unlock
        // times.
        co_await hw::wait_until([skins, items] {
            return std::all_of(items.begin(), items.end(), [&](std::string_view k) {
                return skins->loaded_skin_data.count(k) > 0;
            });
        });
    }
    std::vector<equipment_key> keys;
    for (std::string_view key : items) {
        // An item with several variants gets one tile marked -1, which stands for the whole group;
        // one with a single variant, or without metadata, gets variant 0. So four variants give
        // one key with -1, not four keys.
        const SkinMeta* meta = skins ? skins->MetaFor(key) : nullptr;
        keys.push_back({std::string(key), meta && meta->Variants.size() > 1 ? -1 : 0});
    }
    keys = ReorderUpgradeKeys(keys, true);
    // Must follow the sorting, which would otherwise move the equipped item back among the others.
    MoveCurrentlyEquippedItemToFront(keys);
    ClearSelection();
    _stateStack.clear();
    _viewingVariants = false;
    _currentKeys = keys;
    // Shown first, so that the first tile can take the focus.
    ShowBackEquip();
    FillScroller(_currentKeys, GetCategoryKey(curr_skin_category));
    SetActive(widget_upgrade_loading, false);
    RefreshEquipButtonState();
    start_routine(DelayedRepositionHeaderRolls());
    curr_shop_context = shop_context::category_list;
    loading_ = false;
}

void ShopControl::ShowBackEquip() {
    SetActive(widget_scroller, true);
    SetActive(back_equip_buttons, true);
    SetText(text_back, "< " + T("BACK"));
}

void ShopControl::FillScroller(const std::vector<equipment_key>& keys,
                               const std::string& saved_key) {
    if (!scroller) return;
    // A list not opened before has no saved position and starts at (0, 0).
    auto saved = _savedScrollPositions.find(saved_key);
    scroller->InitScrollRegion(
        keys, saved != _savedScrollPositions.end() ? saved->second : glm::vec2(0.0f));
    // The keys and the gamepad start on the first tile in view.
    scroller->FocusFirstVisible();
}

void ShopControl::SaveScroll(const std::string& key) {
    if (scroller) _savedScrollPositions[key] = scroller->GetCurrentScrollPos();
}

// Replaces the category list with the variants of one item. The old header and keys go on the
// stack for PressBack(), and the category's scroll position is saved under its own key before the
// scroller is filled anew.
void ShopControl::OpenVariantList(const std::string& baseKey) {
    Play(&AudioControlShop::sfx_interface);
    const SkinsControl* skins = SkinsControl::Instance;
    const SkinMeta* meta = skins ? skins->MetaFor(baseKey) : nullptr;
    SaveScroll(GetCategoryKey(curr_skin_category));
    _stateStack.push_back({upgrade_header_str, _currentKeys,
                           scroller ? scroller->GetCurrentScrollPos() : glm::vec2(0.0f)});
    _viewingVariants = true;
    std::vector<equipment_key> keys;
    // Here each variant has its own key, numbered from 0. Without metadata the list stays empty
    // and the header falls back to the base key.
    if (meta)
        for (size_t i = 0; i < meta->Variants.size(); i++)
            keys.push_back({baseKey, static_cast<int32_t>(i)});
    keys = ReorderUpgradeKeys(keys, false);
    _currentKeys = keys;
    SetText(text_upgrade_list_header, hw::to_upper_utf8(meta ? meta->FullName : baseKey));
    start_routine(DelayedRepositionHeaderRolls());
    FillScroller(_currentKeys, GetVariantKey(baseKey));
    ClearSelection();
    RefreshEquipButtonState();
    // If none of the variants is worn, the first tile is tapped a frame later, which selects and
    // previews it. If one is, nothing is tapped from here.
    const bool any_equipped = std::any_of(keys.begin(), keys.end(), [&](const equipment_key& k) {
        return IsEquipped(k.base_prefab, k.variant);
    });
    if (!any_equipped && !keys.empty()) start_routine(TapFirstNibNextFrame(_currentKeys));
    curr_shop_context = shop_context::variant_list;
}

// Its own copy of the keys records which list the tap was meant for, to be compared with
// _currentKeys after the wait.
hw::Routine ShopControl::TapFirstNibNextFrame(std::vector<equipment_key> keys) {
    co_await hw::next_frame();
    // A list left or replaced in the meantime is not tapped.
    if (!scroller || keys != _currentKeys || scroller->_nibInstances.empty()) co_return;
    UpgradeNib* first = scroller->_nibInstances.begin()->second;
    OnNibClicked(first, first->BaseKey(), first->VariantId());
}

// Makes a tile the selection: the former tile is deselected, the new state stored, and the equip
// button redrawn from it. The key and variant are stored apart from the pointer so that they
// outlast the tile.
void ShopControl::OnNibClicked(UpgradeNib* nib, const std::string& baseKey, int32_t variantId) {
    if (selected_nib && selected_nib != nib) selected_nib->Deselect();
    selected_nib = nib;
    selected_baseKey = baseKey;
    selected_variantId = variantId;
    selected_isLocked = nib && nib->IsLocked();
    if (nib) nib->Select();
    RefreshEquipButtonState();
    // Carts are not part of the character model, so there is nothing to preview on it.
    if (curr_skin_category != skin_category::carts) PreviewUpgrade(baseKey, variantId);
}

// Both tests are needed: a key with no tile means that the selected tile has scrolled away, and
// that still counts as a selection.
void ShopControl::AutoSelectIfNone(UpgradeNib* nib, const std::string& baseKey, int32_t variantId) {
    if (selected_baseKey.empty() && !selected_nib) OnNibClicked(nib, baseKey, variantId);
}

bool ShopControl::IsSelected(const std::string& baseKey, int32_t variantId) const {
    // An empty key means nothing is selected, whatever the variant number says.
    return !selected_baseKey.empty() && selected_baseKey == baseKey &&
           selected_variantId == variantId;
}

// Reads the lock state while the tile still exists, then drops the pointer. The key and variant
// stay, so the equip button goes on working for an item out of view.
void ShopControl::OnSelectedNibDestroyed(UpgradeNib* nib) {
    if (selected_nib != nib) return;
    selected_isLocked = nib->IsLocked();
    selected_nib = nullptr;
}

void ShopControl::ClearSelection() {
    if (selected_nib) selected_nib->Deselect();
    selected_nib = nullptr;
    selected_baseKey.clear();
    selected_variantId = 0;
    selected_isLocked = false;
}

// Compares against the current category's slot, so it gives a useful answer only while that item's
// category is open. Key and variant must both match.
bool ShopControl::IsEquipped(std::string_view baseKey, int32_t variantId) const {
    const skin_category_info* info = SkinCategoryInfo(curr_skin_category);
    if (!info) return false;
    return Prefs().GetString(info->loadout_key) == baseKey &&
           Prefs().GetInt(info->loadout_variant_key) == variantId;
}

// Starts from the saved outfit and swaps one piece. With hair open, the hair key and variant come
// from the arguments and the other eight values from the prefs. Nothing is saved here.
void ShopControl::PreviewUpgrade(const std::string& baseKey, int32_t variantId) {
    if (!player_model) return;
    std::string eyes = Prefs().GetString("eyes"), mouth = Prefs().GetString("mouth"),
                body = Prefs().GetString("body"), hair = Prefs().GetString("hair"),
                emote = Prefs().GetString("emote");
    int eyes_v = Prefs().GetInt("eyes_variant"), mouth_v = Prefs().GetInt("mouth_variant"),
        body_v = Prefs().GetInt("body_variant"), hair_v = Prefs().GetInt("hair_variant"),
        emote_v = Prefs().GetInt("emote_variant");
    switch (curr_skin_category) {
        case skin_category::emotes:
            emote = baseKey, emote_v = variantId;
            break;
        case skin_category::hair_styles:
            hair = baseKey, hair_v = variantId;
            break;
        case skin_category::outfits:
            body = baseKey, body_v = variantId;
            break;
        case skin_category::eyes:
            eyes = baseKey, eyes_v = variantId;
            break;
        case skin_category::mouth:
            mouth = baseKey, mouth_v = variantId;
            break;
        default:
            break;
    }
    player_model->RedrawModel(eyes, mouth, body, hair, emote, "", eyes_v, mouth_v, body_v, hair_v,
                              emote_v, 0);
}

void ShopControl::RedrawCurrentEquipped() {
    if (!player_model) return;
    const hw::PlayerPrefs& p = Prefs();
    player_model->RedrawModel(
        p.GetString("eyes"), p.GetString("mouth"), p.GetString("body"), p.GetString("hair"),
        p.GetString("emote"), "", p.GetInt("eyes_variant"), p.GetInt("mouth_variant"),
        p.GetInt("body_variant"), p.GetInt("hair_variant"), p.GetInt("emote_variant"), 0);
}

// Draws the button from the selection: dimmed with no selection, UNLOCK in the locked colour, or
// EQUIP in the regular one. Call it after each change of the selection or its lock state.
void ShopControl::RefreshEquipButtonState() {
    if (!equip_button_group) return;
    glm::vec4 col = col_equip_button_regular;
    if (selected_baseKey.empty()) {
        equip_button_group->alpha = 0.333f;
        SetText(text_equip, T("EQUIP"));
    } else {
        equip_button_group->alpha = 1;
        // A live tile is asked directly; the stored state serves when the tile has been destroyed.
        const bool locked = selected_nib ? selected_nib->IsLocked() : selected_isLocked;
        SetText(text_equip, T(locked ? "UNLOCK" : "EQUIP"));
        if (locked) col = col_equip_button_locked;
    }
    if (equip_button_bg) equip_button_bg->color = col;
    // Derived from the same colour as the background, so the two change together.
    if (equip_button_shadow)
        equip_button_shadow->color = ColorSchemeGenerator::AdjustHSV(col, 0, 0, -0.4f);
}

// A locked item opens the unlock popup, an owned one is equipped, and one already equipped causes
// no effects and no save. The button is redrawn in each case.
void ShopControl::PressEquip() {
    if (selected_baseKey.empty()) {
        RefreshEquipButtonState();
        return;
    }
    const bool locked = selected_nib ? selected_nib->IsLocked() : selected_isLocked;
    if (locked) {
        if (ShopPopupControl* popup = ShopPopupControl::Instance)
            popup->ShowDirectUnlockPopup(1, selected_baseKey, selected_variantId, curr_folder);
    } else if (!IsEquipped(selected_baseKey, selected_variantId)) {
        if (particles_equip)
            if (auto* p = particles_equip->get_component<hw::ParticleEmitter>())
                p->system.burst(15);
        VibrationManager::TriggerHaptic(HapticType::Light);
        Play(&AudioControlShop::reveal);
        const skin_category_info* info = SkinCategoryInfo(curr_skin_category);
        if (info) {
            // Key and variant form one choice and are written before the single save, since
            // IsEquipped() compares both.
            Prefs().SetString(info->loadout_key, selected_baseKey);
            Prefs().SetInt(info->loadout_variant_key, selected_variantId);
            Prefs().Save();
        }
        if (curr_skin_category != skin_category::carts)
            PreviewUpgrade(selected_baseKey, selected_variantId);
        // Runs after the prefs are written, so tiles that compare themselves with the loadout see
        // the new one.
        RefreshNibEquipmentVisuals();
    }
    RefreshEquipButtonState();
}

// Goes up one level. From the variants it restores the category list, and from there it returns to
// the resume screen. Both ways save the scroll position and drop the preview.
void ShopControl::PressBack() {
    Play(&AudioControlShop::sfx_interface2);
    if (_viewingVariants && !_stateStack.empty()) {
        // Must come before _currentKeys is replaced. The first key is enough to name the list, as
        // its entries share one base key.
        if (!_currentKeys.empty()) SaveScroll(GetVariantKey(_currentKeys.front().base_prefab));
        RedrawCurrentEquipped();
        ClearSelection();
        // Moved into a local first, because pop_back() destroys the element.
        ListState state = std::move(_stateStack.back());
        _stateStack.pop_back();
        upgrade_header_str = state.HeaderStr;
        SetText(text_upgrade_list_header, T(state.HeaderStr));
        start_routine(DelayedRepositionHeaderRolls());
        _currentKeys = std::move(state.Keys);
        // The category is still set at this point, so its key finds the position that
        // OpenVariantList() saved.
        FillScroller(_currentKeys, GetCategoryKey(curr_skin_category));
        RefreshEquipButtonState();
        _viewingVariants = !_stateStack.empty();
        curr_shop_context = shop_context::category_list;
        return;
    }
    // Saved before the category is reset below, since the key is made from it.
    if (curr_skin_category != skin_category::none) SaveScroll(GetCategoryKey(curr_skin_category));
    RedrawCurrentEquipped();
    ClearSelection();
    curr_skin_category = skin_category::none;
    if (scroller) scroller->PauseScrollRegion();
    RedrawResumeScreen();
    curr_shop_context = shop_context::resume_screen;
}

void ShopControl::RefreshNibEquipmentVisuals() {
    if (!scroller) return;
    for (auto& [i, nib] : scroller->_nibInstances) nib->RefreshEquipStatus();
}

void ShopControl::RedrawSelectedNib() {
    if (selected_nib) selected_nib->LoadMetadataAndDisplay(nullptr);
    // A selection whose tile scrolled away keeps the state it had: read it afresh.
    else if (!selected_baseKey.empty())
        selected_isLocked = !SkinsControl::IsUnlocked(selected_baseKey, selected_variantId);
    RefreshEquipButtonState();
}

void ShopControl::RedrawAllNibs() {
    // Emptying the cache makes the tiles fetch their metadata again, so names from the former
    // language are not reused.
    if (SkinsControl* skins = SkinsControl::Instance) skins->loaded_skin_data.clear();
    if (!scroller) return;
    for (auto& [i, nib] : scroller->_nibInstances) nib->LoadMetadataAndDisplay(nullptr);
}

// Puts unlocked entries before locked ones. A category list then goes by latest unlock, a variant
// list by lowest rarity rank. Locked entries and ties keep their given order.
std::vector<equipment_key> ShopControl::ReorderUpgradeKeys(
    const std::vector<equipment_key>& sourceKeys, bool isCategoryLevel) const {
    struct Sort {
        bool locked;
        int64_t time;
        int rank;
    };
    const SkinsControl* skins = SkinsControl::Instance;
    std::vector<Sort> info;
    for (const equipment_key& k : sourceKeys) {
        const SkinMeta* meta = skins ? skins->MetaFor(k.base_prefab) : nullptr;
        // The starting values suit an entry nothing is known about: locked, no unlock time, and a
        // rank of 999.
        Sort s{true, 0, 999};
        if (k.variant < 0) {
            if (meta)
                for (size_t v = 0; v < meta->Variants.size(); v++) {
                    const auto id = static_cast<int32_t>(v);
                    if (!SkinsControl::IsUnlocked(k.base_prefab, id)) continue;
                    s.locked = false;
                    s.time = std::max(s.time, SkinsControl::GetUnlockTime(k.base_prefab, id));
                }
        } else {
            s.locked = !SkinsControl::IsUnlocked(k.base_prefab, k.variant);
            if (!s.locked) s.time = SkinsControl::GetUnlockTime(k.base_prefab, k.variant);
            // A saved number may lie beyond the variants in the metadata; the rank then stays 999.
            if (meta && static_cast<size_t>(k.variant) < meta->Variants.size())
                s.rank = SkinsControl::GetRarityRank(
                    meta->Variants[static_cast<size_t>(k.variant)].Rarity.value_or(""));
        }
        info.push_back(s);
    }
    std::vector<size_t> order(sourceKeys.size());
    // Sorts positions instead of keys, so that info can be looked up by the same index.
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Sort &x = info[a], &y = info[b];
        // In a category list, A locked, B unlocked at 100 and C unlocked at 300 come out as C, B,
        // A.
        if (x.locked != y.locked) return !x.locked;
        if (!x.locked) {
            if (isCategoryLevel && x.time != y.time) return x.time > y.time;
            if (!isCategoryLevel && x.rank != y.rank) return x.rank < y.rank;
        }
        // std::sort does not keep the order of equal elements, so the original position decides
        // ties.
        return a < b;
    });
    std::vector<equipment_key> out;
    for (size_t i : order) out.push_back(sourceKeys[i]);
    return out;
}

std::string ShopControl::GetCurrentlyEquippedBase() const {
    const skin_category_info* info = SkinCategoryInfo(curr_skin_category);
    return info ? Prefs().GetString(info->loadout_key) : std::string();
}

void ShopControl::MoveCurrentlyEquippedItemToFront(std::vector<equipment_key>& keys) const {
    const std::string base = GetCurrentlyEquippedBase();
    if (base.empty()) return;
    const SkinsControl* skins = SkinsControl::Instance;
    const SkinMeta* meta = skins ? skins->MetaFor(base) : nullptr;
    // Has to follow the same rule as LoadCategory(), -1 for several variants and 0 otherwise, or
    // the search below finds nothing.
    const equipment_key want{base, meta && meta->Variants.size() > 1 ? -1 : 0};
    auto it = std::find(keys.begin(), keys.end(), want);
    // A rotation instead of a swap keeps the others in order: with C equipped, A B C D becomes C A
    // B D.
    if (it != keys.end() && it != keys.begin()) std::rotate(keys.begin(), it, it + 1);
}

// The prefixes cat_ and var_ let category and variant lists share one map of scroll positions
// without clashing. A category without info gives cat_none.
std::string ShopControl::GetCategoryKey(skin_category cat) {
    const skin_category_info* info = SkinCategoryInfo(cat);
    return "cat_" + std::string(info ? info->name : "none");
}

std::string ShopControl::GetVariantKey(const std::string& baseKey) {
    return "var_" + baseKey;
}

// Sets the two header rolls on either side of the title. It waits for the end of the frame so that
// the width belongs to the newly set text.
hw::Routine ShopControl::DelayedRepositionHeaderRolls() {
    co_await hw::end_of_frame();
    if (!text_upgrade_list_header) co_return;
    // Half the width plus a gap of 30: a title 200 wide puts the rolls at -130 and 130.
    const float x = text_upgrade_list_header->rendered_width() * 0.5f + 30.0f;
    PlaceX(header_roll_left, -x);
    PlaceX(header_roll_right, x);
}
