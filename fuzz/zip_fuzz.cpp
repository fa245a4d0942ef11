// Any bytes as an archive group: list it, then load every listed entry with
// the engine's archive password and without one.
//
// The archive cache keeps only archives whose file has settled (see
// ZCZipArchiveCache): a file written just now is opened, and its directory
// indexed, anew for every load, which makes an input of many entries cost
// their number squared. Each input's file is therefore dated in the past,
// one second later than the previous input's, so that it is cached as the
// game caches its archives, and never mistaken for the previous input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_set>

#include <fcntl.h>
#include <sys/stat.h>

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
// Loads an input makes at most (each name once, with both passwords): a
// directory of thousands of entries may all point at one large entry.
constexpr size_t kMaxNames = 64;
// Seconds since the epoch of the first input's file: long past.
int64_t g_fileTime = 1000000000;

void writeGroup (const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen (path.c_str (), "wb");
    if (!file)
        std::abort ();
    if (size && std::fwrite (data, 1, size, file) != size)
        std::abort ();
    if (std::fflush (file) != 0)
        std::abort ();
    const struct timespec times[2] = {{g_fileTime, 0}, {g_fileTime, 0}};
    ++g_fileTime;
    if (futimens (fileno (file), times) != 0)
        std::abort ();
    if (std::fclose (file) != 0)
        std::abort ();
}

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
    writeGroup (path, data, size);

    std::deque<std::string> names;
    files->listZip (path.c_str (), names);
    std::unordered_set<std::string> loaded;
    for (const std::string& name : names)
    {
        if (loaded.size () == kMaxNames)
            break;
        if (!loaded.insert (name).second)
            continue;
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
    }
    return 0;
}
