/*
 * Turns encoded picture bytes into packed four-channel pixels in two passes: the header alone is
 * read and checked against the side limit, then the pixels are decoded and copied into a vector.
 * File reading is separate, so callers can pass bytes from anywhere.
 */
#include "engine/gpu/image_decoder.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstdio>

namespace gpu
{
namespace
{
bool sizeOk (int width, int height)
{
    return width > 0 && height > 0 && width <= kGpuMaxTextureSide && height <= kGpuMaxTextureSide;
}
}

bool readFile (const char* path, std::vector<uint8_t>& out)
{
    out.clear ();
    if (!path || !*path)
        return false;
    std::FILE* file = std::fopen (path, "rb");
    if (!file)
        return false;
    bool ok = true;
    uint8_t chunk[65536];
    for (;;)
    {
        const size_t n = std::fread (chunk, 1, sizeof chunk, file);
        out.insert (out.end (), chunk, chunk + n);
        // A short read means end of file or an error, and ferror tells which. A file of exactly
        // 65536 bytes takes a second read that returns 0. After an error out still holds the bytes
        // read so far.
        if (n < sizeof chunk)
        {
            ok = std::ferror (file) == 0;
            break;
        }
    }
    std::fclose (file);
    return ok;
}

bool decodeImageInfo (const void* data, size_t size, GpuImageInfo& out)
{
    // stb reads lengths as int.
    if (!data || size == 0 || size > size_t (INT_MAX))
        return false;
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory (static_cast<const stbi_uc*> (data), int (size), &width, &height, &channels) ||
        !sizeOk (width, height))
        return false;
    out.width = width;
    out.height = height;
    out.levels = 1;
    return true;
}

bool decodeImage (const void* data, size_t size, DecodedImage& out)
{
    GpuImageInfo info;
    // The size check comes first so that an oversized picture is never decoded.
    if (!decodeImageInfo (data, size, info))
        return false;
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb expand any picture to four channels, whatever channels reports, so a 2
    // x 3 picture gives 24 bytes.
    stbi_uc* pixels = stbi_load_from_memory (static_cast<const stbi_uc*> (data), int (size), &width, &height,
                                             &channels, 4);
    if (!pixels)
        return false;
    if (!sizeOk (width, height))
    {
        stbi_image_free (pixels);
        return false;
    }
    out.width = width;
    out.height = height;
    // Copied because stb owns its buffer, which must go back through stbi_image_free.
    out.rgba.assign (pixels, pixels + size_t (width) * size_t (height) * 4);
    stbi_image_free (pixels);
    return true;
}
}
