// Picture files (PNG, JPEG, BMP, TGA) to pixels, for both device backends.
// Safe to call from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/gpu/gpu_device.h"

namespace gpu
{
// Bytes R, G, B, A per pixel, rows top first, packed.
struct DecodedImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// The whole file; false when it cannot be read.
bool readFile (const char* path, std::vector<uint8_t>& out);

// Size of an encoded picture, levels 1. False when it is not a picture this
// decoder reads, is empty, or a side exceeds kGpuMaxTextureSide.
bool decodeImageInfo (const void* data, size_t size, GpuImageInfo& out);
// The pixels, with the same limits.
bool decodeImage (const void* data, size_t size, DecodedImage& out);
}
