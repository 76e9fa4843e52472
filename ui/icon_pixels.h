#pragma once
// The window's icons as pixels, rendered from ui/icons/*.svg when the program is built
// (ui/icons/render_icons.cpp writes the table). Showing one needs no image decoder, no
// SVG renderer and no plugin.
#include <cstdint>
#include <span>
#include <string_view>

namespace quilvern {

struct IconPixels {
    std::string_view name;      // the SVG file's name without ".svg": "transfer-disabled"
    int size;                   // 16 (for a scale of 1) or 32 (for 2)
    const std::uint32_t* argb;  // size x size premultiplied 0xAARRGGBB, row by row
};

std::span<const IconPixels> RenderedIcons();

}  // namespace quilvern
