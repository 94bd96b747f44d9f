#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// Makes pixels drawn by the game (a poster, a gradient) an interface sprite under `name`; the
// pixels are the texture's own (moved in where the caller has no more use for them).
void publish_sprite(const std::string& name, int width, int height, std::vector<uint8_t> rgba);
// Forgets a published sprite and its texture.
void withdraw_sprite(const std::string& name);

}  // namespace hw
