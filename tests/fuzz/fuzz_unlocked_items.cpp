// Feeds arbitrary bytes to the unlocked-items reader. Whatever it keeps must survive a write
// and a second read unchanged, with every time, and the written file must read cleanly.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/cosmetics/unlock_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    UnlockStore first;
    first.Parse(text);
    UnlockStore second;
    if (second.Parse(first.Format()) != 0) std::abort();
    if (second.Keys() != first.Keys()) std::abort();
    for (const std::string& key : first.Keys())
        if (first.Time(key) != second.Time(key)) std::abort();
    return 0;
}
