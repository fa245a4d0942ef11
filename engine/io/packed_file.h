// Reader of one resource file that may be packed in the engine's LZO format:
//
//   offset 0   6 bytes  "zeklzo" (no terminator)
//   offset 6   4 bytes  u32 little-endian: size of the unpacked data
//   offset 10  rest     one LZO1X compressed stream, to the end of the file
//
// Any other file (also one shorter than six bytes) is raw and read unchanged.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "engine/io/resource_limits.h"

class ZCPackedFile
{
public:
    ZCPackedFile () = default;
    ~ZCPackedFile ();
    ZCPackedFile (const ZCPackedFile&) = delete;
    ZCPackedFile& operator= (const ZCPackedFile&) = delete;

    // Opens path and reads its header. False when a file is already open, path
    // is not a regular file or cannot be opened, a packed header is cut short,
    // or the size a read would deliver is above ZEK::kMaxResourceSize.
    bool open (const char* path);
    // Fills destination (at least getFileLength() bytes) with the file's data.
    // A packed stream must unpack to exactly the stated size; it never writes
    // beyond it.
    bool read (void* destination);
    // Closes the file and frees the work memory; false when nothing was open.
    bool close ();
    // The number of bytes read delivers: the unpacked size, or the length of a raw file.
    uint32_t getFileLength () const { return size; }

private:
    std::FILE* file = nullptr;
    uint32_t size = 0;
    bool packed = false;
    uint64_t streamLength = 0;          // packed: the bytes after the header
    bool hasWorkMemory = false;
    std::unique_ptr<unsigned char[]> workMemory; // 64 KB for the decompressor
};
