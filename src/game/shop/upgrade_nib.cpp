/*
 * Drives an item tile from its key and variant to its finished look. InitForList or InitForSolo
 * stores the identity and shows the spinner, LoadMetadataAndDisplay asks for a picture, and
 * OnScreenshotReady fills in the texts, lock state and thumbnail when the answer arrives. A
 * version counter and a life token guard that delayed step against newer requests and a destroyed
 * tile. DrawBg turns the lock, equip and selection state into colours, so those flags must be set
 * before it runs. List tiles also report to ShopControl, which holds the selection.
 */
#include "game/shop/upgrade_nib.h"

#include "engine/core/game_object.h"
#include "engine/platform/random.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/cosmetics/item_screenshot_taker.h"
#include "game/cosmetics/skins_control.h"
#include "game/frontend/audio_control_shop.h"
#include "game/frontend/translation_control.h"
#include "game/shop/shop_control.h"
#include "game/shop/shop_view.h"

using shop_view::SetActive;

// Looks the parts up by name below this object. A part that is not found stays null, and the later
// code tests for that before using it.
void UpgradeNib::awake() {
    auto text = [&](const char* name) {
        hw::GameObject* o = game_object().find_descendant(name);
        return o ? o->get_component<hw::Text>() : nullptr;
    };
    auto image = [&](const char* name) {
        hw::GameObject* o = game_object().find_descendant(name);
        return o ? o->get_component<hw::Image>() : nullptr;
    };
    text_header = text("text_header");
    text_rarity = text("text_rarity");
    img_screenshot = image("img_screenshot");
    bg = image("bg");
    spinner = game_object().find_descendant("spinner");
    equipped_check = game_object().find_descendant("equipped_check");
    locked_icon = game_object().find_descendant("locked_icon");
    if (auto* button = game_object().get_component<hw::Button>())
        button->on_click.push_back([this] { OnTap(); });
}

// Marks the tile first, so that a tap or picture answer arriving from here on is ignored. The shop
// hears of it only when this is the selected tile, while the pointer it is given still refers to a
// live object.
void UpgradeNib::on_destroy() {
    _isDestroyed = true;
    if (ShopControl* shop = ShopControl::Instance; shop && shop->SelectedNib() == this)
        shop->OnSelectedNibDestroyed(this);
    SafeDestroySprite(_generatedSprite);
}

void UpgradeNib::InitForList(const std::string& instance_key, int32_t variant_id,
                             const std::string& prefix_) {
    _baseKey = instance_key;
    _variantId = variant_id;
    prefix = prefix_;
    is_solo_nib = false;
    ShopControl* shop = ShopControl::Instance;
    _isEquipped = shop && shop->IsEquipped(_baseKey, _variantId);
    SetActive(img_screenshot ? &img_screenshot->game_object() : nullptr, false);
    SetActive(spinner, true);
    SetActive(equipped_check, _isEquipped);
    // This comes before the IsSelected test, so a selection made here is noticed there. The key
    // and variant are stored above because the shop may look at the tile during the call.
    if (shop && _isEquipped) shop->AutoSelectIfNone(this, _baseKey, _variantId);
    if (shop && shop->IsSelected(_baseKey, _variantId)) {
        // The scroller destroys and remakes tiles, so the selected item can come back as a new
        // object; the shop is given the new pointer.
        shop->RefreshSelectedNibInstance(this);
        Select();
    }
    if (_baseKey.empty())
        SetEmpty();
    else
        LoadMetadataAndDisplay(nullptr);
}

// Skips the shop's equip and selection state. The callback runs after the texts and picture are
// set, and an answer that has been overtaken by a newer request does not call it. An empty key
// shows the empty tile without calling it.
void UpgradeNib::InitForSolo(const std::string& instance_key, int32_t variant_id,
                             const std::string& prefix_, std::function<void()> on_loaded) {
    _baseKey = instance_key;
    _variantId = variant_id;
    prefix = prefix_;
    is_solo_nib = true;
    _isEquipped = false;
    SetActive(img_screenshot ? &img_screenshot->game_object() : nullptr, false);
    SetActive(spinner, true);
    SetActive(equipped_check, false);
    if (_baseKey.empty())
        SetEmpty();
    else
        LoadMetadataAndDisplay(std::move(on_loaded));
}

void UpgradeNib::SetEmpty() {
    if (text_header) text_header->text = TranslationControl::TranslateShop("None");
    if (text_rarity) text_rarity->text = "";
    SetActive(img_screenshot ? &img_screenshot->game_object() : nullptr, false);
    SetActive(spinner, false);
    // Cleared before the background is drawn, because DrawBg tests the lock first.
    _isLocked = false;
    SetInitialBg();
}

void UpgradeNib::LoadMetadataAndDisplay(std::function<void()> on_loaded) {
    // Numbers this request. If a second load starts before the first answers, the counter stands
    // at 2, and the late answer carrying 1 is dropped.
    const int version = ++_loadDisplayVersion;
    SetActive(img_screenshot ? &img_screenshot->game_object() : nullptr, false);
    SetActive(spinner, true);
    int32_t variant = _variantId;
    // A group tile has no variant of its own to picture, so it shows the first equipped one: with
    // only variant 2 equipped it asks for 2. With none equipped, or the metadata not found, it
    // asks for 0.
    if (variant < 0) {
        variant = 0;
        if (const SkinsControl* skins = SkinsControl::Instance)
            if (const SkinMeta* meta = skins->MetaFor(_baseKey))
                for (size_t i = 0; i < meta->Variants.size(); i++)
                    if (ShopControl::Instance &&
                        ShopControl::Instance->IsEquipped(_baseKey, static_cast<int32_t>(i))) {
                        variant = static_cast<int32_t>(i);
                        break;
                    }
    }
    // The answer can arrive after the tile is gone, so the token is tested before anything is
    // reached through this.
    std::weak_ptr<const void> alive = game_object().life();
    auto answer = [this, alive, version, on_loaded](ItemPicturePtr sprite) {
        if (alive.expired()) return;
        OnScreenshotReady(std::move(sprite), version, on_loaded);
    };
    if (ItemScreenshotTaker* taker = ItemScreenshotTaker::Instance) {
        taker->RequestScreenshot(_baseKey, prefix, std::move(answer), variant, &game_object());
        return;
    }
    // No thumbnail renderer in this scene: the name and rarity still show, once the metadata is in.
    start_routine([](SkinsControl* skins, std::string address,
                     std::function<void(ItemPicturePtr)> done) -> hw::Routine {
        // The routine gets what it needs as parameters, because a coroutine keeps copies of those
        // across its waits, while captures would stay in the temporary lambda and be lost with it.
        if (skins) {
            hw::Routine load = skins->LoadSkinMetaData(address);
            co_await load;
        }
        // The frame's wait keeps the answer out of the call that asked for it, even when there is
        // no SkinsControl to load from.
        co_await hw::next_frame();
        done(nullptr);
    }(SkinsControl::Instance, SkinModelAddress(prefix, _baseKey), std::move(answer)));
}

// Works out name, rarity and lock state first, then the background, then the thumbnail. A null
// sprite is a valid answer: the texts are still filled in and the picture stays hidden.
void UpgradeNib::OnScreenshotReady(ItemPicturePtr sprite, int version,
                                   std::function<void()> on_loaded) {
    if (version != _loadDisplayVersion || _isDestroyed) {
        SafeDestroySprite(sprite);
        return;
    }
    ShopControl* shop = ShopControl::Instance;
    const SkinsControl* skins = SkinsControl::Instance;
    const SkinMeta* meta = skins ? skins->MetaFor(_baseKey) : nullptr;
    // Left unset when a branch writes the rarity line itself or has no rarity to give. When set,
    // the common step below translates and colours it.
    std::optional<std::string> rarity;
    if (_variantId >= 0) {
        _hasVariants = false;
        _isLocked = is_solo_nib ? false : !SkinsControl::IsUnlocked(_baseKey, _variantId);
        const auto v = static_cast<size_t>(_variantId);
        // Variant 2 of an item with three variants takes its own name and rarity. An item with no
        // variant list uses the item's own, and an index past the end of the list, or missing
        // metadata, falls back to the raw key.
        if (meta && !meta->Variants.empty() && v < meta->Variants.size()) {
            if (text_header) text_header->text = meta->Variants[v].Name.value_or("");
            rarity = meta->Variants[v].Rarity.value_or("");
        } else if (meta && meta->Variants.empty()) {
            if (text_header) text_header->text = meta->FullName;
            rarity = meta->Rarity;
        } else {
            if (text_header) text_header->text = _baseKey;
            if (text_rarity) text_rarity->text = "";
        }
    } else {
        _hasVariants = meta && !meta->Variants.empty();
        if (!is_solo_nib) {
            // A group counts as locked only while none of its variants is unlocked. An item
            // without variants is looked up as variant 0.
            if (_hasVariants) {
                bool any = false;
                for (size_t i = 0; i < meta->Variants.size(); i++)
                    any = any || SkinsControl::IsUnlocked(_baseKey, static_cast<int32_t>(i));
                _isLocked = !any;
            } else {
                _isLocked = !SkinsControl::IsUnlocked(_baseKey, 0);
            }
        }
        if (text_header)
            text_header->text = meta && !meta->FullName.empty() ? meta->FullName : _baseKey;
        if (_hasVariants) {
            if (text_rarity) {
                // The phrase is translated with 999 as a placeholder, and the real count is put in
                // afterwards.
                text_rarity->text = "<i>" +
                                    TranslationControl::ReplaceNumber(
                                        TranslationControl::TranslateShop("999 variants"),
                                        std::to_string(meta->Variants.size())) +
                                    "</i>";
                text_rarity->color = {1, 1, 1, 1};
            }
        } else if (meta) {
            rarity = meta->Rarity;
        } else if (text_rarity) {
            text_rarity->text = "";
        }
        // Must be set before DrawBg, which colours a group tile by it.
        if (meta) _anySubVariantEquipped = AnyVariantEquipped();
    }
    if (rarity && text_rarity) {
        text_rarity->text = "<b>" + TranslationControl::TranslateShop(*rarity) + "</b>";
        if (shop) text_rarity->color = shop->RarityColour(*rarity, text_rarity->color);
    }
    const bool selected = !is_solo_nib && shop && shop->SelectedNib() == this;
    DrawBg(selected);
    // The equip button is refreshed because the selected tile's lock state may have just changed.
    // A true value here also means that shop is not null.
    if (selected) shop->RefreshEquipButtonState();

    // A thumbnail that could not be made leaves its spinner turning.
    SetActive(spinner, !sprite && ItemScreenshotTaker::Instance);
    SafeDestroySprite(_generatedSprite);
    // The tile holds the picture for as long as it is shown, since the image widget is given just
    // its name.
    _generatedSprite = std::move(sprite);
    if (img_screenshot) {
        img_screenshot->sprite = _generatedSprite ? _generatedSprite->sprite_name() : "";
        img_screenshot->color = {1, 1, 1, _isLocked ? 0.5f : 1.0f};
        img_screenshot->game_object().set_active(_generatedSprite != nullptr);
    }
    if (on_loaded) on_loaded();
}

bool UpgradeNib::AnyVariantEquipped() const {
    const ShopControl* shop = ShopControl::Instance;
    const SkinsControl* skins = SkinsControl::Instance;
    const SkinMeta* meta = skins ? skins->MetaFor(_baseKey) : nullptr;
    if (!shop || !meta) return false;
    for (size_t i = 0; i < meta->Variants.size(); i++)
        if (shop->IsEquipped(_baseKey, static_cast<int32_t>(i))) return true;
    return false;
}

// Locked wins over equipped, and equipped over plain; selection then picks between the two colours
// of that state. A group tile with an equipped variant gets the equipped colour, but the check
// mark follows _isEquipped alone.
void UpgradeNib::DrawBg(bool selected) {
    if (!bg) return;
    const ShopControl* shop = ShopControl::Instance;
    if (!shop) return;
    if (_isLocked) {
        bg->color = selected ? shop->col_nib_locked_selected : shop->col_nib_locked_unselected;
        SetActive(equipped_check, false);
    } else if (_isEquipped || (_variantId < 0 && _anySubVariantEquipped)) {
        bg->color = selected ? shop->col_nib_equipped_selected : shop->col_nib_equipped_unselected;
        SetActive(equipped_check, _isEquipped);
    } else {
        bg->color = selected ? shop->col_nib_selected : shop->col_nib_unselected;
        SetActive(equipped_check, false);
    }
    RefreshLockedIcon();
}

void UpgradeNib::SetInitialBg() {
    DrawBg(false);
}

void UpgradeNib::Select() {
    DrawBg(true);
}

void UpgradeNib::RefreshLockedIcon() {
    SetActive(locked_icon, _isLocked);
}

void UpgradeNib::RefreshEquipStatus() {
    const ShopControl* shop = ShopControl::Instance;
    if (!shop) return;
    const bool equipped = shop->IsEquipped(_baseKey, _variantId);
    // A tile for a single variant compares the stored value with itself, so only its own equip
    // state can cause a redraw. A group tile counts its variants again.
    const bool any = _variantId < 0 ? AnyVariantEquipped() : _anySubVariantEquipped;
    if (equipped == _isEquipped && any == _anySubVariantEquipped) return;
    _isEquipped = equipped;
    _anySubVariantEquipped = any;
    DrawBg(shop->SelectedNib() == this);
}

void UpgradeNib::OnTap() {
    if (is_solo_nib || _isDestroyed) return;
    ShopControl* shop = ShopControl::Instance;
    if (!shop) return;
    // _hasVariants is filled in by OnScreenshotReady, so a group tile opens its variant list only
    // once that has run. A group tile without variants goes on to be clicked like a single item,
    // with its negative variant id.
    if (_variantId < 0 && _hasVariants) {
        shop->OpenVariantList(_baseKey);
        return;
    }
    if (AudioControlShop* audio = AudioControlShop::Instance)
        audio->PlayClipOneShot(audio->preview, 0.333f, hw::Random::Range(0.8f, 1.2f));
    shop->OnNibClicked(this, _baseKey, _variantId);
}
