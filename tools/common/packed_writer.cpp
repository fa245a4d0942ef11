/*
 * Compresses a block of bytes in one call, behind a ten-byte header. The buffer is made large
 * enough for the worst case first and cut to the written length last. If the size check or
 * lzo_init fails packed is untouched, but after a compressor failure it holds unfinished bytes.
 */
#include "tools/common/packed_writer.h"

#include <cstdint>
#include <cstring>

#include <lzo/lzo1x.h>

#include "engine/io/resource_limits.h"

bool ZEK::packBytes (const void* data, size_t size, std::vector<unsigned char>& packed)
{
    if (size > ZEK::kMaxResourceSize || lzo_init () != LZO_E_OK)
        return false;
    constexpr size_t kHeader = 10;
    // The compressor's worst case for incompressible input.
    packed.assign (kHeader + size + size / 16 + 64 + 3, 0);
    std::memcpy (packed.data (), "zeklzo", 6);
    uint32_t stated = static_cast<uint32_t> (size);
    // Lowest byte first on any host: 0x0102 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        packed[6 + i] = static_cast<unsigned char> (stated >> (8 * i));

    std::vector<unsigned char> work (LZO1X_1_MEM_COMPRESS);
    static const unsigned char kEmpty = 0;
    lzo_uint written = 0;
    // Empty input may come with a null pointer, so the compressor gets a real address instead.
    int result = lzo1x_1_compress (size ? static_cast<const unsigned char*> (data) : &kEmpty, size,
                                   packed.data () + kHeader, &written, work.data ());
    if (result != LZO_E_OK)
        return false;
    packed.resize (kHeader + written);
    return true;
}
