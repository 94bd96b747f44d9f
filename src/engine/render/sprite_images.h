#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/bitmap.h"

namespace hw {

struct Sprite;

// Reads a PNG or SVG picture; SVGs are drawn at `scale` times their natural size so that they
// stay sharp on large screens. Nothing (logged) when it cannot be read.
std::optional<Bitmap> load_picture(const std::filesystem::path& file, float scale = 1.0f);

// Finds the interface's sprites in assets/Sprites: "name" is name.svg or name.png, and
// "sheet/name" is a cell of a sprite sheet (sheet.svg with the cells listed in sheet.sheet).
// Pixels go to the texture store under the picture's name.
std::optional<Sprite> load_sprite(const std::string& name);

// Makes the interface ask load_sprite for sprites it does not know yet.
void install_sprite_loader();

}  // namespace hw
