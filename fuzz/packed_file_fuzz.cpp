// Any bytes as a resource file: the packed-file reader must fail cleanly on
// damaged headers and streams and never write beyond the size it reports.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "engine/io/packed_file.h"

namespace
{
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
    std::FILE* file = std::fopen (g_path.c_str (), "wb");
    if (!file)
        std::abort ();
    if (size)
        std::fwrite (data, 1, size, file);
    std::fclose (file);

    ZCPackedFile packed;
    if (!packed.open (g_path.c_str ()))
        return 0;
    // Exactly the stated size: the address sanitizer reports any write past it.
    size_t length = packed.getFileLength ();
    auto* buffer = static_cast<unsigned char*> (std::malloc (length ? length : 1));
    if (buffer)
    {
        packed.read (buffer);
        std::free (buffer);
    }
    packed.close ();
    return 0;
}
