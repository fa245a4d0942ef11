/*
 * Opens a resource file, tells from its first six bytes whether it is packed, and delivers its
 * data in one piece. open leaves the file at the first data byte and sets the fields read works
 * from, so read needs a successful open and works once for each: nothing rewinds the file
 * afterwards. close puts the object back to its unopened state, after which open may be called
 * again.
 */
#include "engine/io/packed_file.h"

#include <cstring>
#include <new>
#include <vector>

#include <sys/stat.h>

#include <lzo/lzo1x.h>

namespace
{
constexpr char kMagic[6] = {'z', 'e', 'k', 'l', 'z', 'o'};
constexpr size_t kHeaderSize = 10;
constexpr size_t kWorkMemorySize = 65536;

// The longest LZO1X stream that can stand for kMaxResourceSize bytes (the
// compressor's worst case for incompressible data).
constexpr uint64_t kMaxStreamLength = ZEK::kMaxResourceSize + ZEK::kMaxResourceSize / 16 + 64 + 3;

// A directory or a device would open too (and a pipe might block), so only
// regular files are read.
bool isRegularFile (const char* path)
{
    struct stat info;
    return stat (path, &info) == 0 && S_ISREG (info.st_mode);
}

bool fileLength (std::FILE* file, uint64_t& length)
{
    struct stat info;
    // Asked of the open file rather than the path, which may name something else since the check
    // before fopen.
    if (fstat (fileno (file), &info) != 0 || !S_ISREG (info.st_mode) || info.st_size < 0)
        return false;
    length = static_cast<uint64_t> (info.st_size);
    return true;
}
}

ZCPackedFile::~ZCPackedFile ()
{
    close ();
}

bool ZCPackedFile::open (const char* path)
{
    if (file || !path || !isRegularFile (path))
        return false;
    file = std::fopen (path, "rb");
    if (!file)
        return false;

    uint64_t length = 0;
    if (!fileLength (file, length))
    {
        close ();
        return false;
    }

    unsigned char header[kHeaderSize];
    size_t got = std::fread (header, 1, sizeof kMagic, file);
    if (got == sizeof kMagic && std::memcmp (header, kMagic, sizeof kMagic) == 0)
    {
        if (std::fread (header + 6, 1, 4, file) != 4)
        {
            close ();
            return false;
        }
        // Built byte by byte, so the result does not depend on the machine's byte order: 0, 1, 0,
        // 0 gives 256.
        uint32_t stated = uint32_t (header[6]) | uint32_t (header[7]) << 8
                          | uint32_t (header[8]) << 16 | uint32_t (header[9]) << 24;
        streamLength = length - kHeaderSize;
        // Both sizes come from the file, so they are limited before read allocates a buffer of
        // streamLength bytes.
        if (stated > ZEK::kMaxResourceSize || streamLength > kMaxStreamLength || lzo_init () != LZO_E_OK)
        {
            close ();
            return false;
        }
        if (!hasWorkMemory)
        {
            workMemory.reset (new (std::nothrow) unsigned char[kWorkMemorySize]);
            hasWorkMemory = workMemory != nullptr;
            if (!hasWorkMemory)
            {
                close ();
                return false;
            }
        }
        packed = true;
        size = stated;
        return true;
    }

    // The test for the magic bytes has consumed up to six bytes of raw data, so the file goes back
    // to its start.
    if (length > ZEK::kMaxResourceSize || std::fseek (file, 0, SEEK_SET) != 0)
    {
        close ();
        return false;
    }
    packed = false;
    size = static_cast<uint32_t> (length);
    return true;
}

bool ZCPackedFile::read (void* destination)
{
    if (!file || !destination)
        return false;
    if (!packed)
        return std::fread (destination, 1, size, file) == size;

    std::vector<unsigned char> stream;
    try
    {
        stream.resize (static_cast<size_t> (streamLength));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    if (std::fread (stream.data (), 1, stream.size (), file) != stream.size ())
        return false;

    // The safe decompressor stops at the output limit instead of writing past it.
    lzo_uint produced = size;
    // produced goes in as the room in destination and comes out as the bytes written; a stream
    // that ends early, say 90 bytes of a stated 100, is refused by the comparison below.
    int result = lzo1x_decompress_safe (stream.data (), stream.size (),
                                        static_cast<unsigned char*> (destination), &produced,
                                        workMemory.get ());
    return result == LZO_E_OK && produced == size;
}

bool ZCPackedFile::close ()
{
    workMemory.reset ();
    hasWorkMemory = false;
    packed = false;
    size = 0;
    streamLength = 0;
    if (!file)
        return false;
    std::fclose (file);
    file = nullptr;
    return true;
}
