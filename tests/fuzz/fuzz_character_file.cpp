// Feeds arbitrary bytes to the character-file reader in English and in another language; the
// two readings agree on everything but the name and the biography.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "game/cosmetics/loadout_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (hw::log::set_quiet(true), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CharacterLoadout english = LoadoutManager::ParseCharacterFile(text, "fuzz", "");
    CharacterLoadout french = LoadoutManager::ParseCharacterFile(text, "fuzz", "french");
    english.Name = french.Name = "";
    english.Description = french.Description = "";
    if (!(english == french)) std::abort();
    return 0;
}
