/*
 * Declares the shop's main component, which tracks what the player is looking at, what is selected
 * and what is worn. The view is given by curr_shop_context and the current keys, with _stateStack
 * holding the state of lists. The selection is an item key with a variant id, and selected_nib
 * points at the tile that shows it. Tiles report clicks and their own destruction back here, while
 * the popups ask for prices and balances and request redraws after a purchase. Lists load through
 * routines, and loading() tells whether one is still under way.
 */
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "game/cosmetics/item_picture.h"
#include "game/cosmetics/skin_category.h"
#include "game/shop/equipment_key.h"

namespace hw {
// Forward declarations are enough because the header only holds pointers to these types; a source
// file that uses them needs the full headers.
class Animation;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace hw
class HumanModel;
class UpgradeNib;
class UpgradeScroller;

enum class shop_context { resume_screen = 0, category_list = 1, variant_list = 2 };

// The shop between levels: the resume screen with the player's rolls and outfit, the item lists
// of the six categories with preview and equip, and the way on to the next level.
class ShopControl : public hw::ComponentOf<ShopControl>, public hw::HasInstance<ShopControl> {
public:
    // Paid in ordinary rolls, the "total_hoard" balance. The rarity prices below are taken from
    // the golden rolls in "total_hoard_gold", so the two sets of numbers cannot be compared.
    static constexpr int loot_box_cost = 400;
    static constexpr int common_cost = 15, rare_cost = 20, ultra_rare_cost = 25, epic_cost = 30,
                         legendary_cost = 40;

    // The continue button's caption: "NEXT LEVEL" after a level, "RESUME GAME" from the menu.
    static inline std::string continue_button_str = "RESUME GAME";

    // Keeps together what belongs to one list: its header, its keys in order and how far it was
    // scrolled. The keys are held by value, so an entry stays whole when _currentKeys changes.
    struct ListState {
        std::string HeaderStr;
        std::vector<equipment_key> Keys;
        glm::vec2 ScrollPos{0.0f};
    };

    // Scene parts.
    HumanModel* player_model = nullptr;
    // Like the other raw pointers here, this refers to a part of the scene that the shop does not
    // own, and it is null until it has been assigned.
    UpgradeScroller* scroller = nullptr;
    hw::Text *character_name_text = nullptr, *text_rolls_collected = nullptr,
             *text_gold_rolls = nullptr, *text_rolls_header = nullptr,
             *text_gold_rolls_header = nullptr, *text_upgrade_header = nullptr,
             *text_upgrade_list_header = nullptr, *text_resume = nullptr, *text_rename = nullptr,
             *text_rename_accept = nullptr, *text_home = nullptr, *text_loot_boxes = nullptr,
             *text_back = nullptr, *text_equip = nullptr;
    hw::Text *text_hair = nullptr, *text_outfit = nullptr, *text_eyes = nullptr,
             *text_mouth = nullptr, *text_emote = nullptr, *text_cart = nullptr;
    hw::InputField* rename_field = nullptr;
    hw::GameObject* rename_accept = nullptr;
    // Shown on the resume screen only: in the lists the item strip runs where it stands.
    hw::GameObject* rename_button = nullptr;
    hw::Image *img_hair_icon = nullptr, *img_outfit_icon = nullptr, *img_eyes_icon = nullptr,
              *img_mouth_icon = nullptr, *img_cart_icon = nullptr, *img_emote_icon = nullptr;
    hw::GameObject *widget_stats = nullptr, *widget_character = nullptr,
                   *widget_upgrade_buttons = nullptr, *widget_scroller = nullptr,
                   *widget_upgrade_loading = nullptr, *resume_button = nullptr,
                   *back_equip_buttons = nullptr, *button_home = nullptr, *button_resume = nullptr;
    hw::GameObject *header_roll_left = nullptr, *header_roll_right = nullptr;
    hw::GameObject* particles_equip = nullptr;
    hw::Animation* play_now_anm = nullptr;
    // Where the keyboard and gamepad focus starts on the resume screen.
    hw::Button* begin_button = nullptr;
    hw::Image* equip_button_bg = nullptr;
    hw::Image* equip_button_shadow = nullptr;
    hw::CanvasGroup* equip_button_group = nullptr;

    // Tile colours and the rarity colours.
    glm::vec4 col_nib_unselected{1, 1, 1, 1}, col_nib_selected{1, 0.92156863f, 0.015686275f, 1},
        col_nib_equipped_unselected{0, 1, 0, 1}, col_nib_equipped_selected{0, 1, 0, 1},
        col_nib_locked_unselected{1, 0.3f, 0.3f, 1}, col_nib_locked_selected{1, 0.45f, 0.45f, 1};
    glm::vec4 col_common{0.62f, 0.64f, 0.68f, 1}, col_rare{0.2f, 0.55f, 1.0f, 1},
        col_ultra_rare{0.15f, 0.8f, 0.75f, 1}, col_epic{0.7f, 0.3f, 1.0f, 1},
        col_legendary{1.0f, 0.62f, 0.1f, 1};
    glm::vec4 col_equip_button_regular{0.36f, 0.84f, 0.36f, 1},
        col_equip_button_locked{1.0f, 0.72f, 0.12f, 1};

    // The starting values belong together: on the resume screen no category is open, so the
    // category is none.
    shop_context curr_shop_context = shop_context::resume_screen;
    skin_category curr_skin_category = skin_category::none;
    std::string upgrade_header_str;
    std::string curr_folder;
    std::vector<equipment_key> _currentKeys;
    bool _viewingVariants = false;
    std::vector<ListState> _stateStack;
    // Static, so scroll positions outlive a single ShopControl; ResetStatics empties the map, not
    // the component's destruction.
    static inline std::map<std::string, glm::vec2> _savedScrollPositions;

    // The key and the variant id are the real selection. They stay valid when the tile that showed
    // them is gone.
    std::string selected_baseKey;
    int32_t selected_variantId = 0;
    // Not owned, and tiles can be destroyed while their item is selected. OnSelectedNibDestroyed
    // is the notice of that, and RefreshSelectedNibInstance sets the pointer to another tile.
    UpgradeNib* selected_nib = nullptr;
    bool selected_isLocked = false;

    void start() override;

    // Buttons.
    void PressUpgrade(const std::string& button_str);
    void PressBegin();
    void PressMenu();
    void ClickRenameButton();
    void ClickRenameAccept();
    void ClickGoldenRollsText();
    void PressBack();
    void PressEquip();

    // Called by the popups and the tiles.
    void RedrawLootBoxCount();
    // ShopPopupControl calls this after a successful payment in either currency, as the totals on
    // show are then out of date.
    void RedrawRollTotals();
    // This and AffordableLootBoxes are static, so the popup can ask about the balance without a
    // shop instance.
    static bool HasEnoughForMoreLootBoxes();
    static int AffordableLootBoxes();
    // Also reached from the popup, when the player leaves the mystery box screens and the popup's
    // launch flag is set.
    void ContinueToGame();
    void RedrawResumeScreen();
    void RedrawResumeScreenTexts();
    void RedrawOnLanguageChange();

    void OpenVariantList(const std::string& baseKey);
    void OnNibClicked(UpgradeNib* nib, const std::string& baseKey, int32_t variantId);
    void AutoSelectIfNone(UpgradeNib* nib, const std::string& baseKey, int32_t variantId);
    bool IsSelected(const std::string& baseKey, int32_t variantId) const;
    // Swaps the pointer only and leaves the key and variant alone, so the caller has to pass the
    // tile of the item already selected.
    void RefreshSelectedNibInstance(UpgradeNib* nib) { selected_nib = nib; }
    void OnSelectedNibDestroyed(UpgradeNib* nib);
    UpgradeNib* SelectedNib() const { return selected_nib; }
    bool IsEquipped(std::string_view baseKey, int32_t variantId) const;
    void PreviewUpgrade(const std::string& baseKey, int32_t variantId);
    void RedrawCurrentEquipped();
    void RefreshEquipButtonState();
    void RefreshNibEquipmentVisuals();
    void RedrawSelectedNib();
    void RedrawAllNibs();
    // Returns a new list and leaves sourceKeys as it was, unlike MoveCurrentlyEquippedItemToFront,
    // which changes the list it is given.
    std::vector<equipment_key> ReorderUpgradeKeys(const std::vector<equipment_key>& sourceKeys,
                                                  bool isCategoryLevel) const;
    void MoveCurrentlyEquippedItemToFront(std::vector<equipment_key>& keys) const;
    std::string GetCurrentlyEquippedBase() const;
    static std::string GetCategoryKey(skin_category cat);
    static std::string GetVariantKey(const std::string& baseKey);
    // The caller chooses the fallback colour; the popup's price list passes white.
    glm::vec4 RarityColour(std::string_view rarity, glm::vec4 fallback) const;
    // Six upper-case hex digits RRGGBB, for colour tags.
    static std::string HexRGB(glm::vec4 c);
    // Golden rolls an instant unlock of this rarity costs; 9999 outside the table.
    static int InstantUnlockCost(std::string_view rarity);

    // Whether a category's item list is still loading.
    bool loading() const { return loading_; }

    // Statics keep their values when the component goes, so this puts back both changeable ones. A
    // new static that changes at run time needs its reset here as well.
    static void ResetStatics() {
        continue_button_str = "RESUME GAME";
        _savedScrollPositions.clear();
    }

private:
    // The string is taken by value because a coroutine keeps its own copy of it; a reference could
    // dangle once the routine is suspended and the caller has returned.
    hw::Routine LoadCategory(std::string button_str);
    // The keys are copied for the same reason, and the list may also change before the next frame.
    hw::Routine TapFirstNibNextFrame(std::vector<equipment_key> keys);
    hw::Routine DelayedRepositionHeaderRolls();
    void SetScreenshots();
    void ClearSelection();
    void FillScroller(const std::vector<equipment_key>& keys, const std::string& saved_key);
    void SaveScroll(const std::string& key);
    void ShowBackEquip();

    bool loading_ = false;
    bool left_ = false;
    // The category icons' thumbnails, each owned until the next one replaces it.
    std::map<hw::Image*, std::shared_ptr<ItemPicturePtr>> icon_pictures_;
};
