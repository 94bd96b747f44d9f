/*
 * Keeps shared textures in one process-wide map and ties them to interface sprites. A published
 * sprite carries only the texture's key, so publish_sprite and withdraw_sprite change the store
 * and the sprite registry together under one name.
 */
#include "engine/render/texture_store.h"

#include <memory>
#include <utility>

#include "engine/ui/sprite_registry.h"
#include "engine/ui/ui_system.h"

namespace hw {

TextureStore& TextureStore::get() {
    static TextureStore store;
    return store;
}

const std::shared_ptr<Texture>* TextureStore::find(std::string_view key) const {
    auto it = textures_.find(key);
    // Points into the map: it stops being valid once the key is removed, and adding under the same
    // key changes the texture it shows.
    return it == textures_.end() ? nullptr : &it->second;
}

void TextureStore::add(const std::string& key, std::shared_ptr<Texture> texture) {
    textures_[key] = std::move(texture);
}

void TextureStore::remove(std::string_view key) {
    if (auto it = textures_.find(key); it != textures_.end()) textures_.erase(it);
}

void publish_sprite(const std::string& name, int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0) return;
    TextureStore::get().add(
        name, std::make_shared<Texture>(TextureFormat::Rgba8, width, height, std::move(rgba)));
    Sprite entry;
    entry.texture = name;
    entry.size = {static_cast<float>(width), static_cast<float>(height)};
    Ui::sprites().add(name, entry);
}

void withdraw_sprite(const std::string& name) {
    TextureStore::get().remove(name);
    Ui::sprites().remove(name);
}

}  // namespace hw
