// Picture files made in the test: PNG through the image writer, BMP (24-bit,
// bottom-up rows) and TGA (32-bit, top-left origin) byte by byte, and helpers
// to write them to disk.
#pragma once

#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fixtures
{
using Bytes = std::vector<uint8_t>;

// pixels: 0xAARRGGBB, rows top first.
inline Bytes png (int width, int height, const std::vector<uint32_t>& pixels)
{
    // The writer takes bytes in R, G, B, A order, so 0xFF112233 goes in as 11 22 33 FF.
    std::vector<uint8_t> rgba;
    for (uint32_t p : pixels)
        rgba.insert (rgba.end (), {uint8_t (p >> 16), uint8_t (p >> 8), uint8_t (p), uint8_t (p >> 24)});
    Bytes out;
    stbi_write_png_to_func (
        [] (void* context, void* data, int size) {
            // Appends rather than assigns, so the file comes out whole even if the writer hands it
            // over in several pieces.
            auto* bytes = static_cast<const uint8_t*> (data);
            static_cast<Bytes*> (context)->insert (static_cast<Bytes*> (context)->end (), bytes, bytes + size);
        },
        &out, width, height, 4, rgba.data (), width * 4);
    return out;
}

// Low byte first, as BMP and TGA store numbers: 0x1234 goes out as 34 12. Higher bits are dropped.
inline void put16 (Bytes& b, uint32_t v)
{
    b.push_back (uint8_t (v));
    b.push_back (uint8_t (v >> 8));
}

inline void put32 (Bytes& b, uint32_t v)
{
    put16 (b, v & 0xFFFF);
    put16 (b, v >> 16);
}

// Alpha is dropped (24-bit).
inline Bytes bmp (int width, int height, const std::vector<uint32_t>& pixels)
{
    // BMP rows are padded to a multiple of 4 bytes: width 3 gives 9 bytes, rounded up to 12.
    const int rowBytes = (width * 3 + 3) & ~3;
    Bytes b {'B', 'M'};
    // The pixels start at 54, after a 14-byte file header and a 40-byte info header.
    put32 (b, uint32_t (54 + rowBytes * height));
    put32 (b, 0);
    put32 (b, 54);
    put32 (b, 40);
    put32 (b, uint32_t (width));
    put32 (b, uint32_t (height));
    put16 (b, 1);
    put16 (b, 24);
    for (int i = 0; i < 6; ++i)
        put32 (b, 0);
    // A positive height in the header means bottom row first, so the rows are walked backwards.
    for (int y = height - 1; y >= 0; --y)
    {
        for (int x = 0; x < width; ++x)
        {
            const uint32_t p = pixels[size_t (y * width + x)];
            b.insert (b.end (), {uint8_t (p), uint8_t (p >> 8), uint8_t (p >> 16)});
        }
        b.resize (b.size () + size_t (rowBytes - width * 3), 0);
    }
    return b;
}

inline Bytes tga (int width, int height, const std::vector<uint32_t>& pixels)
{
    // Type 2 is uncompressed true colour; these twelve bytes run up to the width field.
    Bytes b {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16 (b, uint32_t (width));
    put16 (b, uint32_t (height));
    b.push_back (32);
    b.push_back (0x28); // top-left origin, 8 alpha bits
    for (uint32_t p : pixels)
        b.insert (b.end (), {uint8_t (p), uint8_t (p >> 8), uint8_t (p >> 16), uint8_t (p >> 24)});
    return b;
}

inline Bytes undecodable ()
{
    return Bytes {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e', 0, 1, 2, 3};
}

inline bool writeFile (const std::string& path, const Bytes& bytes)
{
    std::FILE* f = std::fopen (path.c_str (), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite (bytes.data (), 1, bytes.size (), f) == bytes.size ();
    // fclose comes first in the condition, so the file is closed after a short write too, and a
    // failed flush also counts as failure.
    return std::fclose (f) == 0 && ok;
}
}
