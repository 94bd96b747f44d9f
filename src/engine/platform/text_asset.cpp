#include "engine/platform/text_asset.h"

#include <memory>

#include "engine/platform/asset_loader.h"
#include "engine/platform/atomic_file.h"

namespace hw {

// Item metadata is read by every level that dresses a character in the item.
constexpr size_t kKeptTexts = 128;

void register_text_reader() {
    AssetLoader::get().register_reader<TextAsset>(
        [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<TextAsset> {
            std::optional<std::string> bytes = read_file_bytes(file);
            if (!bytes) {
                error = "cannot be read";
                return nullptr;
            }
            return std::make_shared<TextAsset>(TextAsset{std::move(*bytes)});
        },
        kKeptTexts);
}

}  // namespace hw
