// A PNG the game wrote, read back as RGB for pixel checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include <stb/stb_image.h>

namespace pngtest
{
struct Picture
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    uint32_t at (int x, int y) const
    {
        const size_t i = (size_t (y) * size_t (width) + size_t (x)) * 3;
        return uint32_t (rgb[i]) << 16 | uint32_t (rgb[i + 1]) << 8 | rgb[i + 2];
    }
};

// Empty (0 x 0) when the file is missing or not a picture.
inline Picture load (const std::filesystem::path& png)
{
    Picture p;
    int channels = 0;
    unsigned char* pixels = stbi_load (png.c_str (), &p.width, &p.height, &channels, 3);
    if (pixels)
    {
        p.rgb.assign (pixels, pixels + size_t (p.width) * size_t (p.height) * 3);
        stbi_image_free (pixels);
    }
    return p;
}
}
