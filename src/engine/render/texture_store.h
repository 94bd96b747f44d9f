#pragma once
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/texture.h"

namespace hw {

// Textures by key for whoever draws by name (interface sprites, posters made at run time).
class TextureStore {
public:
    static TextureStore& get();
    const std::shared_ptr<Texture>* find(std::string_view key) const;
    void add(const std::string& key, std::shared_ptr<Texture> texture);
    void remove(std::string_view key);
    void clear() { textures_.clear(); }

private:
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

// Makes pixels drawn by the game (a poster, a gradient) an interface sprite under `name`.
void publish_sprite(const std::string& name, int width, int height, std::span<const uint8_t> rgba);
// Forgets a published sprite and its texture.
void withdraw_sprite(const std::string& name);

}  // namespace hw
