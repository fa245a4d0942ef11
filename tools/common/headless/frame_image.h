// Writing a frame read back from the renderer as a picture file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// argb: width x height pixels 0xAARRGGBB, top row first. A path ending in
// ".ppm" gets a binary PPM (P6), any other an opaque RGB PNG. False when the
// file cannot be written (or argb does not hold width x height pixels).
bool writeFrameImage (const std::string& path, const std::vector<uint32_t>& argb, int width, int height);
