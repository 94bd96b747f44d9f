/*
 * Ties an interface sprite to the lifetime of one object: construction publishes the pixels under
 * a name made unique by a growing counter, destruction withdraws that name, and both keep the live
 * count.
 */
#include "game/cosmetics/item_picture.h"

#include "engine/render/texture_store.h"

namespace {

int& live() {
    static int n = 0;
    return n;
}

uint64_t& next_id() {
    static uint64_t id = 0;
    return id;
}

}  // namespace

ItemPicture::ItemPicture(hw::Bitmap image)
    : image_(std::move(image)), sprite_name_("item picture " + std::to_string(++next_id())) {
    hw::publish_sprite(sprite_name_, image_.width, image_.height, image_.rgba);
    live()++;
}

ItemPicture::~ItemPicture() {
    hw::withdraw_sprite(sprite_name_);
    live()--;
}

int ItemPicture::live_count() {
    return live();
}
