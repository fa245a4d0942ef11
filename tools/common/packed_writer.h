// Writer of the engine's packed-file form (read by ZCPackedFile): "zeklzo",
// the u32 little-endian unpacked size, then one LZO1X-1 stream.
#pragma once

#include <cstddef>
#include <vector>

namespace ZEK
{
// The packed form of size bytes; false when size is above the reader's limit
// or the compressor fails.
bool packBytes (const void* data, size_t size, std::vector<unsigned char>& packed);
}
