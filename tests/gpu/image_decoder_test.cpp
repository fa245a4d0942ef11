/*
 * Builds small PNG, BMP and TGA pictures in memory and checks that the decoder gives back their
 * size and pixels, that it refuses unusable input, and that readFile returns a file's exact bytes
 * or fails. The expected pixels are 0xAARRGGBB words while the decoder puts out R, G, B, A bytes,
 * so argbAt repacks them before each comparison. The tests share only constant pixels and keep no
 * state between them.
 */
#include "engine/gpu/image_decoder.h"

#include <gtest/gtest.h>

#include "tests/common/temp_folder.h"
#include "tests/gpu/image_fixtures.h"

namespace
{
// 3 x 2: distinct corners, so a flipped or mirrored decode shows.
const std::vector<uint32_t> kPixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                       0xFFFFFFFF, 0xFF000000, 0xFF808080};

uint32_t argbAt (const gpu::DecodedImage& image, int x, int y)
{
    // Rows follow each other without padding: in a picture 3 wide, (1, 1) starts at byte (1 * 3 +
    // 1) * 4 = 16. Nothing here checks x, y or the buffer's size.
    const uint8_t* p = image.rgba.data () + (size_t (y) * size_t (image.width) + size_t (x)) * 4;
    return uint32_t (p[3]) << 24 | uint32_t (p[0]) << 16 | uint32_t (p[1]) << 8 | p[2];
}

TEST (ImageDecoder, ReadsPngBmpAndTgaTopRowFirst)
{
    const struct
    {
        const char* name;
        fixtures::Bytes bytes;
    } cases[] = {
        {"png", fixtures::png (3, 2, kPixels)},
        {"bmp", fixtures::bmp (3, 2, kPixels)},
        {"tga", fixtures::tga (3, 2, kPixels)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GpuImageInfo info;
        ASSERT_TRUE (gpu::decodeImageInfo (c.bytes.data (), c.bytes.size (), info));
        EXPECT_EQ (info.width, 3);
        EXPECT_EQ (info.height, 2);
        EXPECT_EQ (info.levels, 1);
        gpu::DecodedImage image;
        ASSERT_TRUE (gpu::decodeImage (c.bytes.data (), c.bytes.size (), image));
        // Fatal on purpose: argbAt indexes the buffer unchecked, so a short one must stop the test
        // here.
        ASSERT_EQ (image.rgba.size (), 3u * 2u * 4u);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (argbAt (image, i % 3, i / 3), kPixels[size_t (i)]) << "pixel " << i;
    }
}

TEST (ImageDecoder, RefusesWhatIsNotAPictureOrTooWide)
{
    // One pixel past the limit must fail and edge, exactly at it, must decode, which pins the
    // limit as inclusive.
    const fixtures::Bytes wide = fixtures::png (kGpuMaxTextureSide + 1, 1,
                                                std::vector<uint32_t> (size_t (kGpuMaxTextureSide + 1), 0xFF00FF00));
    const fixtures::Bytes edge = fixtures::png (kGpuMaxTextureSide, 1,
                                                std::vector<uint32_t> (size_t (kGpuMaxTextureSide), 0xFF00FF00));
    const fixtures::Bytes junk = fixtures::undecodable ();
    const fixtures::Bytes png = fixtures::png (3, 2, kPixels);
    GpuImageInfo info;
    gpu::DecodedImage image;
    EXPECT_FALSE (gpu::decodeImageInfo (wide.data (), wide.size (), info));
    EXPECT_FALSE (gpu::decodeImage (wide.data (), wide.size (), image));
    EXPECT_TRUE (gpu::decodeImage (edge.data (), edge.size (), image));
    EXPECT_FALSE (gpu::decodeImage (junk.data (), junk.size (), image));
    // Size 0 and a null pointer are tried apart, each with the other argument plausible.
    EXPECT_FALSE (gpu::decodeImage (png.data (), 0, image));
    EXPECT_FALSE (gpu::decodeImage (nullptr, 10, image));
    // A cut-off file does not decode to garbage.
    EXPECT_FALSE (gpu::decodeImage (png.data (), png.size () / 2, image));
}

TEST (ImageDecoder, ReadsFilesAndFailsOnMissingOnes)
{
    const testsupport::TemporaryFolder folder;
    const std::string path = folder / "pic.tga";
    ASSERT_TRUE (fixtures::writeFile (path, fixtures::tga (3, 2, kPixels)));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE (gpu::readFile (path.c_str (), bytes));
    EXPECT_EQ (bytes, fixtures::tga (3, 2, kPixels));
    EXPECT_FALSE (gpu::readFile ("no-such-file.png", bytes));
    EXPECT_FALSE (gpu::readFile ("", bytes));
}
}
