#pragma once
#include <memory>
#include <string>

#include "engine/render/bitmap.h"

// An item thumbnail: a 256 x 256 RGBA picture with a transparent background, published as an
// interface sprite under its own name while it lives. Whoever receives it owns it; dropping it
// frees the sprite and its texture.
class ItemPicture {
public:
    explicit ItemPicture(hw::Bitmap image);
    ~ItemPicture();
    ItemPicture(const ItemPicture&) = delete;
    ItemPicture& operator=(const ItemPicture&) = delete;

    const hw::Bitmap& image() const { return image_; }
    const std::string& sprite_name() const { return sprite_name_; }

    // How many pictures are alive (each must have exactly one owner).
    static int live_count();

private:
    hw::Bitmap image_;
    std::string sprite_name_;
};

using ItemPicturePtr = std::unique_ptr<ItemPicture>;
