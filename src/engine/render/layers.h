#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace hw {

// Layer numbers of the named layers the game's scenes use (cameras select layers by bit).
std::optional<uint32_t> layer_index(std::string_view name);
constexpr uint32_t layer_bit(uint32_t layer) {
    return layer < 32 ? 1u << layer : 0u;
}

}  // namespace hw
