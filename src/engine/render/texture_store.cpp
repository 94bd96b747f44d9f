#include "engine/render/texture_store.h"

namespace hw {

TextureStore& TextureStore::get() {
    static TextureStore store;
    return store;
}

const std::shared_ptr<Texture>* TextureStore::find(std::string_view key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : &it->second;
}

void TextureStore::add(const std::string& key, std::shared_ptr<Texture> texture) {
    textures_[key] = std::move(texture);
}

void TextureStore::remove(std::string_view key) {
    if (auto it = textures_.find(key); it != textures_.end()) textures_.erase(it);
}

}  // namespace hw
