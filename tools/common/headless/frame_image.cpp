/*
 * Turns a 0xAARRGGBB frame into packed RGB bytes and encodes them wholly in memory, as a binary
 * PPM or a PNG chosen by the path's ending. The disk is touched once, by the closing
 * writeWholeFile, so a failed encoding writes nothing.
 */
#include "tools/common/headless/frame_image.h"

#include <stb/stb_image_write.h>

#include "tools/common/tool_cli.h"

namespace
{
bool endsWith (const std::string& text, const std::string& tail)
{
    return text.size () >= tail.size () && text.compare (text.size () - tail.size (), tail.size (), tail) == 0;
}

// The PNG encoder's output callback: it appends to the vector behind context, so the output may
// come in any number of pieces.
void appendBytes (void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<unsigned char>*> (context);
    const auto* bytes = static_cast<const unsigned char*> (data);
    out->insert (out->end (), bytes, bytes + size);
}
}

bool writeFrameImage (const std::string& path, const std::vector<uint32_t>& argb, int width, int height)
{
    if (width <= 0 || height <= 0 || argb.size () != size_t (width) * size_t (height))
        return false;
    // The frame's alpha is whatever blending left in the back buffer: the
    // picture is the colours only.
    std::vector<unsigned char> rgb;
    rgb.reserve (argb.size () * 3);
    // Shifts pick the channels by value, not by memory order: 0xFF102030 gives 0x10, 0x20, 0x30.
    for (uint32_t p : argb)
        rgb.insert (rgb.end (), {uint8_t (p >> 16), uint8_t (p >> 8), uint8_t (p)});
    std::vector<unsigned char> file;
    if (endsWith (path, ".ppm"))
    {
        const std::string header = "P6\n" + std::to_string (width) + " " + std::to_string (height) + "\n255\n";
        file.assign (header.begin (), header.end ());
        file.insert (file.end (), rgb.begin (), rgb.end ());
    }
    else if (!stbi_write_png_to_func (appendBytes, &file, width, height, 3, rgb.data (), width * 3))
        return false;
    return ZEK::writeWholeFile (path, file.data (), file.size ());
}
