#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "game/cosmetics/item_picture.h"

namespace hw {
class GameObject;
class Image;
class Text;
}  // namespace hw

// One item tile: thumbnail, name, rarity line, a background colour that tells locked, equipped
// or selected, a check mark and a lock. A list tile lives in the shop's scroller; a solo tile
// shows one item in a popup and is never locked, equipped or tappable.
class UpgradeNib : public hw::ComponentOf<UpgradeNib> {
public:
    hw::Text *text_header = nullptr, *text_rarity = nullptr;
    hw::Image *img_screenshot = nullptr, *bg = nullptr;
    hw::GameObject *spinner = nullptr, *equipped_check = nullptr, *locked_icon = nullptr;

    std::string _baseKey;
    int32_t _variantId = 0;  // -1: a group tile standing for all the item's variants
    std::string prefix;      // category folder
    bool is_solo_nib = false;
    bool _isEquipped = false;
    bool _anySubVariantEquipped = false;
    bool _hasVariants = false;
    bool _isLocked = false;
    int _loadDisplayVersion = 0;
    ItemPicturePtr _generatedSprite;
    bool _isDestroyed = false;

    const std::string& BaseKey() const { return _baseKey; }
    int32_t VariantId() const { return _variantId; }
    bool IsLocked() const { return _isLocked; }

    UpgradeNib() = default;
    // A copy of the tile template starts empty; it finds its parts when it awakes.
    UpgradeNib(const UpgradeNib& other) : ComponentOf(other) {}

    void awake() override;
    void on_destroy() override;

    void InitForList(const std::string& instance_key, int32_t variant_id,
                     const std::string& prefix_);
    void InitForSolo(const std::string& instance_key, int32_t variant_id,
                     const std::string& prefix_, std::function<void()> on_loaded);
    void LoadMetadataAndDisplay(std::function<void()> on_loaded);
    void Select();
    void Deselect() { SetInitialBg(); }
    void SetInitialBg();
    void RefreshEquipStatus();
    void RefreshLockedIcon();
    // The tile's button.
    void OnTap();

    static void SafeDestroySprite(ItemPicturePtr& sprite) { sprite.reset(); }

private:
    void OnScreenshotReady(ItemPicturePtr sprite, int version, std::function<void()> on_loaded);
    void DrawBg(bool selected);
    void SetEmpty();
    bool AnyVariantEquipped() const;
};
