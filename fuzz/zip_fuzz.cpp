// Any bytes as an archive group: list it, then load every listed entry with
// the engine's archive password and without one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/io/archive_password.h"
#include "engine/io/file_system.h"

namespace
{
// $TMPDIR when set (fuzz/run.sh points it at a memory file system), else /tmp.
std::string temporaryFolder ()
{
    const char* folder = std::getenv ("TMPDIR");
    return folder && folder[0] ? folder : "/tmp";
}

std::string g_root;
const char* const kGroup = "fuzz_group";

void removeRoot ()
{
    std::error_code error;
    std::filesystem::remove_all (g_root, error);
}
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    std::string pattern = temporaryFolder () + "/zc_zip_fuzz_XXXXXX";
    if (!mkdtemp (pattern.data ()))
        std::abort ();
    g_root = pattern;
    std::atexit (removeRoot);
    // The file system starts here and makes Resources/ its current directory.
    if (chdir (pattern.c_str ()) != 0)
        std::abort ();
    ZCFileSystem::instance ();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    ZCFileSystem* files = ZCFileSystem::instance ();
    std::string path = std::string (files->getResourcesDir ()) + kGroup;
    std::FILE* file = std::fopen (path.c_str (), "wb");
    if (!file)
        std::abort ();
    if (size)
        std::fwrite (data, 1, size, file);
    std::fclose (file);

    std::deque<std::string> names;
    files->listZip (path.c_str (), names);
    for (const std::string& name : names)
        for (const char* password : {ZEK::kDefaultArchivePassword, ""})
        {
            ZCResource record;
            record.name = name;
            record.path = kGroup;
            record.password = password;
            if (files->loadResource (record) == 1)
            {
                // The zero byte after the data is part of the contract.
                if (static_cast<const char*> (record.handle)[record.size] != 0)
                    std::abort ();
                files->freeResource (record);
            }
        }
    return 0;
}
