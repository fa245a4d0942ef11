// Packed resource files: the reader must fail cleanly on damaged headers and
// streams, never write beyond the size it reports, and give back exactly
// what the packer packed. The first input byte picks the mode (its value
// modulo 3), the rest is the payload:
//   0  the payload is the whole file (a packed file's header is fuzzed too);
//   1  the payload is packed by the project's packer: it must read back as
//      it is;
//   2  a valid header is written around the payload: "zeklzo", then the
//      unpacked size from the payload's first four bytes (little-endian,
//      kept below kMaxStated), then the rest as the LZO stream. Mutated
//      streams reach the decompressor and its size checks this way, where
//      raw bytes mostly fail on the magic.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/io/packed_file.h"
#include "tools/common/packed_writer.h"

namespace
{
// Larger stated sizes only cost a large allocation per input: the header
// check against the engine's limit is reached in mode 0.
constexpr uint32_t kMaxStated = 1u << 20;

// $TMPDIR when set (fuzz/run.sh points it at a memory file system), else /tmp.
std::string temporaryFolder ()
{
    const char* folder = std::getenv ("TMPDIR");
    return folder && folder[0] ? folder : "/tmp";
}

std::string g_path;

void removeFile ()
{
    std::remove (g_path.c_str ());
}

void writeFile (const unsigned char* data, size_t size)
{
    std::FILE* file = std::fopen (g_path.c_str (), "wb");
    if (!file)
        std::abort ();
    if (size && std::fwrite (data, 1, size, file) != size)
        std::abort ();
    if (std::fclose (file) != 0)
        std::abort ();
}

// Opens and reads the file; true with its bytes in out when both succeed.
bool readFile (std::vector<unsigned char>& out)
{
    ZCPackedFile packed;
    if (!packed.open (g_path.c_str ()))
        return false;
    // Exactly the stated size: the address sanitizer reports any write past it.
    size_t length = packed.getFileLength ();
    auto* buffer = static_cast<unsigned char*> (std::malloc (length ? length : 1));
    if (!buffer)
        return false;
    bool read = packed.read (buffer);
    if (read)
        out.assign (buffer, buffer + length);
    std::free (buffer);
    packed.close ();
    return read;
}
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    std::string pattern = temporaryFolder () + "/zc_packed_fuzz_XXXXXX";
    int fd = mkstemp (pattern.data ());
    if (fd < 0)
        std::abort ();
    close (fd);
    g_path = pattern;
    std::atexit (removeFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned mode = data[0] % 3;
    const unsigned char* payload = data + 1;
    const size_t length = size - 1;
    std::vector<unsigned char> got;

    if (mode == 0)
    {
        writeFile (payload, length);
        readFile (got);
        return 0;
    }
    if (mode == 1)
    {
        std::vector<unsigned char> packed;
        if (!ZEK::packBytes (payload, length, packed))
            std::abort ();
        writeFile (packed.data (), packed.size ());
        if (!readFile (got) || got.size () != length || (length && std::memcmp (got.data (), payload, length) != 0))
            std::abort ();
        return 0;
    }

    uint32_t stated = 0;
    for (size_t i = 0; i < 4 && i < length; ++i)
        stated |= uint32_t (payload[i]) << (8 * i);
    stated %= kMaxStated;
    std::vector<unsigned char> file (10);
    std::memcpy (file.data (), "zeklzo", 6);
    for (int i = 0; i < 4; ++i)
        file[size_t (6 + i)] = static_cast<unsigned char> (stated >> (8 * i));
    if (length > 4)
        file.insert (file.end (), payload + 4, payload + length);
    writeFile (file.data (), file.size ());
    if (readFile (got) && got.size () != stated)
        std::abort ();
    return 0;
}
